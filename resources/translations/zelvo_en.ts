<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>AlarmPanel</name>
    <message>
        <source>%1 (время процесса %2, %3)</source>
        <translation>%1 (run time %2, %3)</translation>
    </message>
    <message>
        <source>Аварийный сигнал: %1</source>
        <translation>Alarm: %1</translation>
    </message>
    <message>
        <source>Аварийный сигнал снят: %1</source>
        <translation>Alarm cleared: %1</translation>
    </message>
    <message>
        <source>Процесс остановлен по аварийному сигналу</source>
        <translation>Run stopped by an alarm</translation>
    </message>
</context>
<context>
    <name>AlarmRules</name>
    <message>
        <source>Температура платы выше %1 °C</source>
        <translation>Board temperature above %1 °C</translation>
    </message>
    <message>
        <source>Температура платы выше уставки %1 °C более чем на %2 °C</source>
        <translation>Board temperature more than %2 °C above the setpoint %1 °C</translation>
    </message>
    <message>
        <source>Шаг %1 идет дольше своего времени более чем на %2 с</source>
        <translation>Step %1 is running more than %2 s over its time</translation>
    </message>
    <message>
        <source>Термодатчик: нет роста на %1 °C за %2 с при мощности нагревателя от %3 %</source>
        <translation>Board sensor: no rise of %1 °C in %2 s at a heater power of %3 % or more</translation>
    </message>
    <message>
        <source>Показание термодатчика вне диапазона: %1 °C</source>
        <translation>Board sensor reading out of range: %1 °C</translation>
    </message>
</context>
<context>
    <name>AlarmSettingsDialog</name>
    <message>
        <source>Аварийные сигналы</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Температура платы выше</source>
        <translation>Board temperature above</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Температура платы выше уставки более чем на</source>
        <translation>Board temperature above the setpoint by more than</translation>
    </message>
    <message>
        <source>Шаг идет дольше своего времени более чем на</source>
        <translation>Step running over its time by more than</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Термодатчик: нет роста на</source>
        <translation>Board sensor: no rise of</translation>
    </message>
    <message>
        <source>за %1 с при мощности нагревателя от %2 %</source>
        <translation>in %1 s with a heater at %2 % or more</translation>
    </message>
    <message>
        <source>Показание термодатчика ниже 1 °C или выше</source>
        <translation>Board sensor reading below 1 °C or above</translation>
    </message>
    <message>
        <source>Останавливать процесс, когда поднимается аварийный сигнал</source>
        <translation>Stop the run when an alarm rises</translation>
    </message>
</context>
<context>
    <name>ChartExport</name>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>ChartPanel</name>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Невозможно открыть отчет</source>
        <translation>Cannot open the report</translation>
    </message>
    <message>
        <source>в нем нет строки заголовка %1</source>
        <translation>it has no header line %1</translation>
    </message>
    <message>
        <source>Файл не является отчетом: %1</source>
        <translation>The file is not a report: %1</translation>
    </message>
    <message>
        <source>с</source>
        <comment>time axis: seconds</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>Термодатчик</source>
        <translation>Board sensor</translation>
    </message>
    <message>
        <source>Н.нагреватель</source>
        <translation>Bottom heater</translation>
    </message>
    <message>
        <source>Задание Tп</source>
        <translation>Setpoint Tb</translation>
    </message>
    <message>
        <source>Задание Тн</source>
        <translation>Setpoint Th</translation>
    </message>
    <message>
        <source>Сохранить график как изображение...</source>
        <translation>Save chart as image...</translation>
    </message>
    <message>
        <source>Открыть эталонный отчет...</source>
        <translation>Open reference report...</translation>
    </message>
    <message>
        <source>Убрать эталон</source>
        <translation>Remove reference</translation>
    </message>
    <message>
        <source>Запись заполнена (%1 отсчетов): новые отсчеты заменяют последний</source>
        <translation>Recording full (%1 samples): new samples replace the last one</translation>
    </message>
    <message>
        <source>Сохранить график как изображение</source>
        <translation>Save chart as image</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png);;Изображение SVG (*.svg);;Документ PDF (*.pdf)</source>
        <translation>PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Формат изображения задается расширением файла: .png, .svg или .pdf</source>
        <translation>The file extension sets the image format: .png, .svg or .pdf</translation>
    </message>
    <message>
        <source>Невозможно сохранить изображение графика</source>
        <translation>Cannot save the chart image</translation>
    </message>
    <message>
        <source>Открыть эталонный отчет</source>
        <translation>Open reference report</translation>
    </message>
    <message>
        <source>Файл %1 не является отчетом: в нем нет строки заголовка %2 и строк с данными</source>
        <translation>The file %1 is not a report: it has no header line %2 and no data lines</translation>
    </message>
    <message>
        <source>Эталон %1: Tп</source>
        <translation>Reference %1: Tb</translation>
    </message>
    <message>
        <source>Эталон %1: Тн</source>
        <translation>Reference %1: Th</translation>
    </message>
    <message>
        <source>Отчет сохранен в файл %1</source>
        <translation>Report saved to %1</translation>
    </message>
    <message>
        <source>Сохранить отчет  как...</source>
        <translation>Save report as...</translation>
    </message>
    <message>
        <source>Открыть отчет</source>
        <translation>Open report</translation>
    </message>
    <message>
        <source>Отчет длиннее %1 строк: показаны первые %1</source>
        <translation>The report is longer than %1 lines: the first %1 are shown</translation>
    </message>
    <message>
        <source>В отчете больше %1 участков задания: показаны первые %1</source>
        <translation>The report has more than %1 setpoint segments: the first %1 are shown</translation>
    </message>
    <message>
        <source>Последние отчеты</source>
        <translation>Recent reports</translation>
    </message>
    <message>
        <source>Файл %1 — сводка результатов процесса, а не отчет.</source>
        <translation>The file %1 is a run&apos;s results summary, not a report.</translation>
    </message>
    <message>
        <source>Файл %1 — сводка результатов процесса, а не отчет. Ее отчет %2 не найден.</source>
        <translation>The file %1 is a run&apos;s results summary, not a report. Its report %2 was not found.</translation>
    </message>
    <message>
        <source>Файл %1 — сводка результатов процесса; открыт ее отчет %2</source>
        <translation>The file %1 is a run&apos;s results summary; its report %2 was opened</translation>
    </message>
</context>
<context>
    <name>ConnectionPanel</name>
    <message>
        <source>Не подключена</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Подключена</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Подключиться не удалось: ни один порт не открывается
</source>
        <translation>Could not connect: no port opens
</translation>
    </message>
    <message>
        <source>Подключиться к порту %1 не удалось
</source>
        <translation>Could not connect to port %1
</translation>
    </message>
    <message>
        <source>Подключение к порту %1 прошло удачно
</source>
        <translation>Connected to port %1
</translation>
    </message>
    <message>
        <source>Соединение разорвано
</source>
        <translation>Disconnected
</translation>
    </message>
    <message>
        <source>Адаптер %1 отключен</source>
        <translation>Adapter %1 unplugged</translation>
    </message>
    <message>
        <source>Адаптер %1 снова подключен
</source>
        <translation>Adapter %1 plugged in again
</translation>
    </message>
    <message>
        <source>Нет связи со станцией с %1: %2</source>
        <translation>No link to the station since %1: %2</translation>
    </message>
    <message>
        <source>Станция не отвечает.
Подключите станцию к компьютеру и выберите ее порт: «Параметры» → «Порт».
Без станции программу можно попробовать с имитатором станции: zelvo --demo</source>
        <translation>The station does not answer.
Connect the station to the computer and choose its port: “Settings” → “Port”.
To try the program without a station, start the simulated one: zelvo --demo</translation>
    </message>
</context>
<context>
    <name>Connectport</name>
    <message>
        <source>Dialog</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Разорвать</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>отладка</source>
        <translation>debug</translation>
    </message>
</context>
<context>
    <name>ExchangeLog</name>
    <message>
        <source>Запрос: </source>
        <translation>Request: </translation>
    </message>
    <message>
        <source>Ответ:  </source>
        <translation>Reply:   </translation>
    </message>
    <message>
        <source>Ошибка: Порт закрыт!!!
</source>
        <translation>Error: the port is closed!
</translation>
    </message>
    <message>
        <source>Ошибка: Сообщение неполное.
</source>
        <translation>Error: incomplete message.
</translation>
    </message>
    <message>
        <source>Ошибка: Длина ответа %1 байт вместо %2.
</source>
        <translation>Error: reply length %1 bytes instead of %2.
</translation>
    </message>
    <message>
        <source>Ошибка: Контрольной суммы. %1 
</source>
        <translation>Error: checksum. %1 
</translation>
    </message>
    <message>
        <source>Отброшено до запроса:</source>
        <translation>Discarded before the request:</translation>
    </message>
    <message>
        <source>Пропущено перед ответом:</source>
        <translation>Skipped before the reply:</translation>
    </message>
    <message>
        <source>Отброшено после ответа:</source>
        <translation>Discarded after the reply:</translation>
    </message>
    <message>
        <source>Ответ длиннее ожидаемого (%1 байт вместо %2), лишние байты не использованы:</source>
        <translation>Reply longer than expected (%1 bytes instead of %2), spare bytes not used:</translation>
    </message>
</context>
<context>
    <name>FileSave</name>
    <message>
        <source>Недостаточно места на диске: файл не сохранен</source>
        <translation>Not enough disk space: the file was not saved</translation>
    </message>
    <message>
        <source>Файл не сохранен</source>
        <translation>The file was not saved</translation>
    </message>
    <message>
        <source>%1: файл не сохранен</source>
        <translation>%1: the file was not saved</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>LineEditM</name>
    <message>
        <source>°C/сек</source>
        <translation>°C/s</translation>
    </message>
</context>
<context>
    <name>LinkFault</name>
    <message>
        <source>порт закрыт</source>
        <translation>port closed</translation>
    </message>
    <message>
        <source>станция не отвечает</source>
        <translation>station not answering</translation>
    </message>
    <message>
        <source>неполный ответ</source>
        <translation>incomplete reply</translation>
    </message>
    <message>
        <source>ошибка контрольной суммы</source>
        <translation>checksum error</translation>
    </message>
    <message>
        <source>неверная длина ответа</source>
        <translation>wrong reply length</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zelvo v2.0</source>
        <translation>Zelvo v2.0</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Нижний нагрев</source>
        <translation>Bottom heater</translation>
    </message>
    <message>
        <source>Верхний  нагрев</source>
        <translation>Top heater</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Вент.</source>
        <translation>Fan</translation>
    </message>
    <message>
        <source>Сигнал</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Задание</source>
        <translation>Setpoint</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Станция&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Station&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Температура&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Temperature&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Мощность нагрева&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Heater power&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Верхнего:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Top:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Нижнего:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Bottom:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Блок вентиляторов&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Fans&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Профили &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Profiles &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>NN</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source> Шагов</source>
        <translation> Steps</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Станция </source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Откл. обмен</source>
        <translation>Exchange off</translation>
    </message>
    <message>
        <source>Вкл. обмен</source>
        <translation>Exchange on</translation>
    </message>
    <message>
        <source>Регистратор</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>Пайка</source>
        <translation>Soldering</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Удалить  профиль из станции</source>
        <translation>Delete profile from station</translation>
    </message>
    <message>
        <source>Удалить профиль</source>
        <translation>Delete profile</translation>
    </message>
    <message>
        <source>Сохранить профиль в станцию</source>
        <translation>Store profile in station</translation>
    </message>
    <message>
        <source>Открыть профиль</source>
        <translation>Open profile</translation>
    </message>
    <message>
        <source>Сохранить профиль</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>Сохранить профиль как...</source>
        <translation>Save profile as...</translation>
    </message>
    <message>
        <source>Установить подключение</source>
        <translation>Set up connection</translation>
    </message>
    <message>
        <source>Редактор термопрофилей</source>
        <translation>Profile editor</translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Сохранить отчет  как...  </source>
        <translation>Save report as...</translation>
    </message>
    <message>
        <source>Открыть отчет</source>
        <translation>Open report</translation>
    </message>
    <message>
        <source>Сохранить отчет</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Сохранить профиль в станцию как...</source>
        <translation>Store profile in station as...</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Станция выполняет профиль, запущенный из программы.</source>
        <translation>The station is running a profile started from the program.</translation>
    </message>
    <message>
        <source>Записанный процесс не сохранен в отчет.</source>
        <translation>The recorded run has not been saved as a report.</translation>
    </message>
    <message>
        <source>Выйти из программы?</source>
        <translation>Exit the program?</translation>
    </message>
    <message>
        <source>Выйти из режима «%1»?</source>
        <translation>Leave “%1” mode?</translation>
    </message>
    <message>
        <source>Сохранить изменения профиля?</source>
        <translation>Save the changes to the profile?</translation>
    </message>
    <message>
        <source>Сохранить изменения профиля «%1»?</source>
        <translation>Save the changes to profile “%1”?</translation>
    </message>
    <message>
        <source>Аварийные сигналы...</source>
        <translation>Alarms...</translation>
    </message>
    <message>
        <source>Руководство оператора</source>
        <translation>Operator&apos;s guide</translation>
    </message>
</context>
<context>
    <name>OperatorHelp</name>
    <message>
        <source>Руководство оператора</source>
        <translation>Operator&apos;s guide</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zelvo v%1
Управление инфракрасной паяльной станцией и регистрация термопрофилей.
Распространяется по лицензии MIT.

Настройки: %2
Порт: %3
Журналы прогонов: %4
Отчеты: %5
Журнал обмена со станцией: «Параметры» → «Установить подключение».
Справка: «Справка» → «Руководство оператора» (F1).</source>
        <translation>Zelvo v%1
Control of an infrared soldering station and logging of thermal profiles.
Distributed under the MIT licence.

Settings: %2
Port: %3
Run journals: %4
Reports: %5
Exchange log with the station: “Settings” → “Set up connection”.
Help: “Help” → “Operator&apos;s guide” (F1).</translation>
    </message>
    <message>
        <source> — демонстрация</source>
        <translation> — demonstration</translation>
    </message>
</context>
<context>
    <name>PortAccess</name>
    <message>
        <source>Нет доступа к %1: добавьте пользователя в группу %2 и войдите в систему заново</source>
        <translation>No access to %1: add the user to the group %2 and log in again</translation>
    </message>
    <message>
        <source>Нет доступа к %1: права на устройство не дают этому пользователю его открыть</source>
        <translation>No access to %1: the device&apos;s permissions do not let this user open it</translation>
    </message>
    <message>
        <source>%1 — терминал процесса %2 (PID %3), а не станция: порт не открыт</source>
        <translation>%1 is the terminal of process %2 (PID %3), not a station: the port was not opened</translation>
    </message>
</context>
<context>
    <name>PortMenu</name>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>%1 теперь %2, а не запомненное устройство %3: порт не открыт</source>
        <translation>%1 is now %2, not the remembered device %3: the port was not opened</translation>
    </message>
    <message>
        <source>Запомненное устройство %1 теперь %2: открыт %2</source>
        <translation>The remembered device %1 is now %2: %2 opened</translation>
    </message>
</context>
<context>
    <name>ProcessWindowDialog</name>
    <message>
        <source>Свое окно процесса</source>
        <translation>Own process window</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>°C/с</source>
        <translation>°C/s</translation>
    </message>
    <message>
        <source>Ликвидус</source>
        <translation>Liquidus</translation>
    </message>
    <message>
        <source>Зона выдержки</source>
        <translation>Soak band</translation>
    </message>
    <message>
        <source>Пик</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Время выше ликвидуса</source>
        <translation>Time above liquidus</translation>
    </message>
    <message>
        <source>Скорость нагрева</source>
        <translation>Rise rate</translation>
    </message>
    <message>
        <source>Скорость остывания</source>
        <translation>Fall rate</translation>
    </message>
    <message>
        <source>Время выдержки</source>
        <translation>Soak time</translation>
    </message>
    <message>
        <source>Скорость по отрезку</source>
        <translation>Rate over</translation>
    </message>
    <message>
        <source>Нижняя граница 0: только верхний предел.</source>
        <translation>A lower limit of 0 means an upper limit only.</translation>
    </message>
    <message>
        <source>Как SAC305</source>
        <translation>As SAC305</translation>
    </message>
    <message>
        <source>Как Sn63Pb37</source>
        <translation>As Sn63Pb37</translation>
    </message>
</context>
<context>
    <name>ProfileEditor</name>
    <message>
        <source>Откл</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Деж</source>
        <translation>Stby</translation>
    </message>
    <message>
        <source>Фикс</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Tп</source>
        <translation>Tb</translation>
    </message>
    <message>
        <source>Tн</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>Удер</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>Отк</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Вкл</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>1д</source>
        <translation>1L</translation>
    </message>
    <message>
        <source>1к</source>
        <translation>1S</translation>
    </message>
    <message>
        <source>2к</source>
        <translation>2S</translation>
    </message>
    <message>
        <source>Удалить строку</source>
        <translation>Delete row</translation>
    </message>
    <message>
        <source>Добавить строку</source>
        <translation>Add row</translation>
    </message>
    <message>
        <source>Имя профиля</source>
        <translation>Profile name</translation>
    </message>
    <message>
        <source>сек</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Невозможно открыть профиль</source>
        <translation>Cannot open the profile</translation>
    </message>
    <message>
        <source>Профиль сохранен в файл %1</source>
        <translation>Profile saved to %1</translation>
    </message>
    <message>
        <source>Открыть профиль</source>
        <translation>Open profile</translation>
    </message>
    <message>
        <source>Открыть профиль «%1»?</source>
        <translation>Open profile “%1”?</translation>
    </message>
    <message>
        <source>Ошибка контрольного кода</source>
        <translation>Check code error</translation>
    </message>
    <message>
        <source>Сохранить профиль как...</source>
        <translation>Save profile as...</translation>
    </message>
</context>
<context>
    <name>ProfileModel</name>
    <message>
        <source>Деж</source>
        <translation>Stby</translation>
    </message>
    <message>
        <source>Фикс</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Tн</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>Tп</source>
        <translation>Tb</translation>
    </message>
    <message>
        <source>Удер</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>Откл</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>ReportStepControl</name>
    <message>
        <source>Шаг отчета</source>
        <translation>Report step</translation>
    </message>
</context>
<context>
    <name>ResultsPanel</name>
    <message>
        <source>Свое окно</source>
        <translation>Own window</translation>
    </message>
    <message>
        <source>Окно процесса, по которому оцениваются результаты</source>
        <translation>The process window the results are judged against</translation>
    </message>
    <message>
        <source>Изменить...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Свое окно процесса: ликвидус, пределы, отрезок скорости</source>
        <translation>Own process window: liquidus, limits, rate span</translation>
    </message>
    <message>
        <source>Окно процесса: %1</source>
        <translation>Process window: %1</translation>
    </message>
    <message>
        <source>Окно процесса не записано для профиля: %1</source>
        <translation>Process window not saved for the profile: %1</translation>
    </message>
    <message>
        <source>Ликвидус %1 °C</source>
        <translation>Liquidus %1 °C</translation>
    </message>
    <message>
        <source>Отчет</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Сейчас</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Процесс</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Окно</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Эталон</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>В окне процесса</source>
        <translation>Inside the process window</translation>
    </message>
    <message>
        <source>Вне окна процесса</source>
        <translation>Outside the process window</translation>
    </message>
    <message>
        <source>Сводка результатов не записана: %1</source>
        <translation>Results summary not written: %1</translation>
    </message>
</context>
<context>
    <name>ResultsTable</name>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>°C/с</source>
        <translation>°C/s</translation>
    </message>
    <message>
        <source>Пик</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>Выше %1 °C</source>
        <translation>Above %1 °C</translation>
    </message>
    <message>
        <source>Выдержка</source>
        <translation>Soak</translation>
    </message>
    <message>
        <source>Нагрев за %1 с</source>
        <translation>Rise over %1 s</translation>
    </message>
    <message>
        <source>Остывание за %1 с</source>
        <translation>Fall over %1 s</translation>
    </message>
    <message>
        <source>До пика</source>
        <translation>To peak</translation>
    </message>
    <message>
        <source>Пик ±5 °C</source>
        <translation>Peak ±5 °C</translation>
    </message>
    <message>
        <source>Пик Тн</source>
        <translation>Peak Th</translation>
    </message>
    <message>
        <source>От задания Тп</source>
        <translation>Off setpoint Tb</translation>
    </message>
    <message>
        <source>Наибольшая температура платы</source>
        <translation>Highest board temperature</translation>
    </message>
    <message>
        <source>Время выше ликвидуса</source>
        <translation>Time above liquidus</translation>
    </message>
    <message>
        <source>Время в зоне %1–%2 °C до пика</source>
        <translation>Time in the %1–%2 °C band before the peak</translation>
    </message>
    <message>
        <source>Наибольшая скорость нагрева платы по отрезку %1 с</source>
        <translation>Steepest board rise over a %1 s span</translation>
    </message>
    <message>
        <source>Наибольшая скорость остывания платы по отрезку %1 с</source>
        <translation>Steepest board fall over a %1 s span</translation>
    </message>
    <message>
        <source>Время от начала процесса до пика</source>
        <translation>Time from the start of the run to the peak</translation>
    </message>
    <message>
        <source>Время в пределах 5 °C от пика</source>
        <translation>Time within 5 °C of the peak</translation>
    </message>
    <message>
        <source>Наибольшая температура нижнего нагревателя</source>
        <translation>Highest bottom heater temperature</translation>
    </message>
    <message>
        <source>Наибольшее отклонение платы от задания, пока станция регулировала по Тп</source>
        <translation>Largest gap between board and setpoint while the station regulated on Tb</translation>
    </message>
    <message>
        <source>Индекс окна процесса: меньше 100 %, когда все показатели в своих окнах</source>
        <translation>Process window index: under 100 % when every figure is inside its window</translation>
    </message>
</context>
<context>
    <name>RunControlPanel</name>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Откл.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Профиль не записан в станцию</source>
        <translation>The profile was not written to the station</translation>
    </message>
    <message>
        <source>Ошибка контрольного кода</source>
        <translation>Check code error</translation>
    </message>
    <message>
        <source>Загрузка профиля в станцию</source>
        <translation>Loading the profile into the station</translation>
    </message>
    <message>
        <source>Профиль «%1» загружен в станцию</source>
        <translation>Profile “%1” loaded into the station</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation>Run</translation>
    </message>
</context>
<context>
    <name>RunJournal</name>
    <message>
        <source>Невозможно открыть журнал процесса %1</source>
        <translation>Cannot open the run journal %1</translation>
    </message>
    <message>
        <source>Журнал процесса %1 пуст</source>
        <translation>The run journal %1 is empty</translation>
    </message>
    <message>
        <source>Файл %1 не является журналом процесса Zelvo</source>
        <translation>The file %1 is not a Zelvo run journal</translation>
    </message>
    <message>
        <source>Журнал процесса %1 записан более новой версией программы (формат %2) и не может быть прочитан</source>
        <translation>The run journal %1 was written by a newer version of the program (format %2) and cannot be read</translation>
    </message>
    <message>
        <source>Папка %1 недоступна</source>
        <translation>The folder %1 is not accessible</translation>
    </message>
    <message>
        <source>Недостаточно места на диске: журнал процесса не записывается, процесс хранится только в памяти</source>
        <translation>Not enough disk space: the run journal is not being written, the run is kept in memory only</translation>
    </message>
    <message>
        <source>%1: журнал процесса не записывается, процесс хранится только в памяти</source>
        <translation>%1: the run journal is not being written, the run is kept in memory only</translation>
    </message>
</context>
<context>
    <name>RunKeeper</name>
    <message>
        <source>Отчет процесса не сохранен: %1</source>
        <translation>The run report was not saved: %1</translation>
    </message>
    <message>
        <source>Отчет сохранен: %1</source>
        <translation>Report saved: %1</translation>
    </message>
</context>
<context>
    <name>RunProgress</name>
    <message>
        <source>Шаг %1 из %2, %3</source>
        <translation>Step %1 of %2, %3</translation>
    </message>
    <message>
        <source>Шаг %1, %2</source>
        <translation>Step %1, %2</translation>
    </message>
    <message>
        <source>, до конца шага %1</source>
        <translation>, %1 left in the step</translation>
    </message>
    <message>
        <source>Профиль выполнен за %1</source>
        <translation>Profile completed in %1</translation>
    </message>
    <message>
        <source>на шаге %1 из %2</source>
        <translation>at step %1 of %2</translation>
    </message>
    <message>
        <source>на шаге %1</source>
        <translation>at step %1</translation>
    </message>
    <message>
        <source>Процесс остановлен %1, %2</source>
        <translation>Run stopped %1, %2</translation>
    </message>
    <message>
        <source>Связь прервана %1; процесс закончился без связи</source>
        <translation>Link lost %1; the run ended without a link</translation>
    </message>
</context>
<context>
    <name>RunRecovery</name>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Найден незавершенный процесс «%1» от %2 (%3 точек). Сохранить его как отчет?</source>
        <translation>An unfinished run “%1” of %2 was found (%3 points). Save it as a report?</translation>
    </message>
    <message>
        <source>Незавершенный процесс</source>
        <translation>Unfinished run</translation>
    </message>
    <message>
        <source>Отчет процесса не сохранен: %1</source>
        <translation>The run report was not saved: %1</translation>
    </message>
</context>
<context>
    <name>StationListPanel</name>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Чтение списка профилей</source>
        <translation>Reading the profile list</translation>
    </message>
    <message>
        <source>В станции %1 профилей, в списке показаны первые %2
</source>
        <translation>The station holds %1 profiles; the list shows the first %2
</translation>
    </message>
    <message>
        <source>Загрузить профиль «%1»?</source>
        <translation>Load profile “%1”?</translation>
    </message>
    <message>
        <source>Чтение профиля</source>
        <translation>Reading the profile</translation>
    </message>
    <message>
        <source>Удалить профиль «%1» из станции?</source>
        <translation>Delete profile “%1” from the station?</translation>
    </message>
    <message>
        <source>Нет профиля для удаления</source>
        <translation>No profile to delete</translation>
    </message>
    <message>
        <source>Удаление профиля из станции</source>
        <translation>Deleting the profile from the station</translation>
    </message>
    <message>
        <source>Не выбран профиль станции</source>
        <translation>No station profile selected</translation>
    </message>
    <message>
        <source>Запись профиля в станцию</source>
        <translation>Writing the profile to the station</translation>
    </message>
    <message>
        <source>Профиль «%1» сохранен в станции, ячейка %2</source>
        <translation>Profile “%1” stored in the station, slot %2</translation>
    </message>
    <message>
        <source>Профиль с таким именем уже существует.
Перезаписать его?</source>
        <translation>A profile with this name already exists.
Overwrite it?</translation>
    </message>
    <message>
        <source>Профиль без имени не записан в станцию</source>
        <translation>A profile without a name was not written to the station</translation>
    </message>
    <message>
        <source>Станция не подтвердила заголовок профиля: профиль в ее рабочей памяти может быть неполным.</source>
        <translation>The station did not confirm the profile header: the profile in its working memory may be incomplete.</translation>
    </message>
    <message>
        <source>Связь прервалась при передаче шага %1 из %2: профиль в рабочей памяти станции неполный.</source>
        <translation>The link was lost while sending step %1 of %2: the profile in the station&apos;s working memory is incomplete.</translation>
    </message>
    <message>
        <source>Профиль не записан в станцию.
%1
Отправить профиль снова?</source>
        <translation>The profile was not written to the station.
%1
Send the profile again?</translation>
    </message>
    <message>
        <source>Запись профиля</source>
        <translation>Writing the profile</translation>
    </message>
</context>
<context>
    <name>StatusReply</name>
    <message>
        <source>Термодатчик:    </source>
        <translation>Board sensor: </translation>
    </message>
    <message>
        <source>Н.нагреватель:  </source>
        <translation>Bottom heater: </translation>
    </message>
    <message>
        <source>%1    °C</source>
        <comment>below 100</comment>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1  °C</source>
        <comment>100 and above</comment>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1   °C</source>
        <comment>below 100</comment>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1 °C</source>
        <comment>100 and above</comment>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>       °C</source>
        <comment>board readout, no value</comment>
        <translation>– °C</translation>
    </message>
    <message>
        <source>      °C</source>
        <comment>bottom readout, no value</comment>
        <translation>– °C</translation>
    </message>
</context>
<context>
    <name>StoreCheck</name>
    <message>
        <source>Станция не подтвердила запись профиля «%1» в ячейку %2.
Когда связь восстановится, программа проверит, что хранится в ячейке.</source>
        <translation>The station did not confirm writing profile “%1” to slot %2.
When the link is back, the program will check what the slot holds.</translation>
    </message>
    <message>
        <source>Связь восстановлена, но проверить запись профиля «%1» в ячейку %2 не удалось: в станции больше %3 профилей.</source>
        <translation>The link is back, but writing profile “%1” to slot %2 could not be checked: the station holds more than %3 profiles.</translation>
    </message>
    <message>
        <source>Связь восстановлена: профиль «%1» не записан в станцию, ячейка %2 пуста.</source>
        <translation>The link is back: profile “%1” was not written to the station, slot %2 is empty.</translation>
    </message>
    <message>
        <source>Связь восстановлена: профиль «%1» записан в станцию, ячейка %2.</source>
        <translation>The link is back: profile “%1” was written to the station, slot %2.</translation>
    </message>
    <message>
        <source>Связь восстановлена: профиль «%1» не записан в станцию, в ячейке %2 хранится %3 «%4», шагов: %5.</source>
        <translation>The link is back: profile “%1” was not written to the station; slot %2 holds %3 “%4”, steps: %5.</translation>
    </message>
    <message>
        <source>прежняя версия профиля</source>
        <translation>the previous version of the profile</translation>
    </message>
    <message>
        <source>профиль</source>
        <translation>profile</translation>
    </message>
    <message>
        <source>Связь восстановлена: в ячейке %2 хранится профиль «%1», шагов: %3 — имя и число шагов те же, что у записанного, но сами шаги сравнить не удалось. Если нужна уверенность, запишите профиль еще раз.</source>
        <translation>The link is back: slot %2 holds profile “%1”, steps: %3 — the same name and step count as written, but the steps themselves could not be compared. To be sure, write the profile again.</translation>
    </message>
</context>
<context>
    <name>TrackerPicker</name>
    <message>
        <source>%1cek</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1°C, %2cek</source>
        <translation>%1 °C, %2 s</translation>
    </message>
</context>
</TS>
