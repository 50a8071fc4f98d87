<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>AlarmRules</name>
    <message>
        <source>Температура платы выше %1 °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Температура платы выше уставки %1 °C более чем на %2 °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаг %1 идет дольше своего времени более чем на %2 с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Термодатчик: нет роста на %1 °C за %2 с при мощности нагревателя от %3 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Показание термодатчика вне диапазона: %1 °C</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChartExport</name>
    <message>
        <source>Без имени</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChartPanel</name>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Невозможно открыть отчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в нем нет строки заголовка %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строка %1 длиннее %2 байт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в строке %1 не только числа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не является отчетом: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>с</source>
        <comment>time axis: seconds</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Термодатчик</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Н.нагреватель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задание Tп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задание Тн</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график как изображение...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть эталонный отчет...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Убрать эталон</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись заполнена (%1 отсчетов): новые отсчеты заменяют последний</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график как изображение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображение PNG (*.png);;Изображение SVG (*.svg);;Документ PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Формат изображения задается расширением файла: .png, .svg или .pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Невозможно сохранить изображение графика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть эталонный отчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл %1 не является отчетом: в нем нет строки заголовка %2 и строк с данными</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Эталон %1: Tп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Эталон %1: Тн</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчет сохранен в файл %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчет  как...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть отчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчет длиннее %1 строк: показаны первые %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В отчете больше %1 участков задания: показаны первые %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Последние отчеты</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Connectport</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разорвать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>отладка</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExchangeLog</name>
    <message>
        <source>Запрос: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ответ:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка: Порт закрыт!!!
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка: Сообщение неполное.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка: Ответ на другую команду.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка: Длина ответа %1 байт вместо %2.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка: Контрольной суммы. %1 
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отброшено до запроса:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пропущено перед ответом:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отброшено после ответа:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSave</name>
    <message>
        <source>Недостаточно места на диске: файл не сохранен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не сохранен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: файл не сохранен</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineEditM</name>
    <message>
        <source>°C/сек</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkFault</name>
    <message>
        <source>порт закрыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>станция не отвечает</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неполный ответ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка контрольной суммы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ответ на другую команду</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>неверная длина ответа</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zelvo v2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нижний нагрев</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Верхний  нагрев</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вент.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сигнал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Режим</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Задание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: rgb(255, 255, 255);
background-color: rgb(0, 0, 0);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Станция&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Температура&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Мощность нагрева&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Верхнего:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> QProgressBar {
     border: 1px solid grey;
 }

 QProgressBar::chunk {
     background-color:#00FF7F;
     width: 1px;
 }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:8pt; font-weight:600;&quot;&gt;Нижнего:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> QProgressBar {
     border: 1px solid grey;
 }

 QProgressBar::chunk {
     background-color:#00FF7F;
     width: 1px;
 }

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Блок вентиляторов&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;&lt;p style=&quot; font-size:10pt; font-weight:600;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; Профили &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Имя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Шагов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Станция </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откл. обмен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вкл. обмен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Регистратор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пайка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить  профиль из станции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль в станцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль как...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить подключение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Редактор термопрофилей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчет  как...  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть отчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль в станцию как...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не подключена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Термодатчик:   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Н.нагреватель: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаг отчета</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zelvo v2.0
Управление инфракрасной паяльной станцией и регистрация термопрофилей.
Версия 2.0. Распространяется по лицензии MIT.
Справка: файл README.md, поставляемый с программой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Станция выполняет профиль, запущенный из программы.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записанный процесс не сохранен в отчет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выйти из программы?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выйти из режима «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить изменения профиля?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить изменения профиля «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нет связи со станцией с %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Термодатчик:    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Н.нагреватель:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключиться к порту %1 не удалось
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключение к порту %1 прошло удачно
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Соединение разорвано
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключиться не удалось: ни один порт не открывается
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адаптер %1 отключен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Адаптер %1 снова подключен
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortAccess</name>
    <message>
        <source>Нет доступа к %1: добавьте пользователя в группу %2 и войдите в систему заново</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нет доступа к %1: права на устройство не дают этому пользователю его открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — терминал процесса %2 (PID %3), а не станция: порт не открыт</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortMenu</name>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 теперь %2, а не запомненное устройство %3: порт не открыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запомненное устройство %1 теперь %2: открыт %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileEditor</name>
    <message>
        <source>Откл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Деж</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Фикс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tн</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отк</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вкл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1д</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1к</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2к</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить строку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить строку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Имя профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Невозможно открыть профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль сохранен в файл %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть профиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть профиль «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка контрольного кода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить профиль как...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileModel</name>
    <message>
        <source>Деж</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Фикс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tн</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откл</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunControlPanel</name>
    <message>
        <source>Вкл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль не записан в станцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка контрольного кода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузка профиля в станцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль «%1» загружен в станцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunJournal</name>
    <message>
        <source>Невозможно открыть журнал процесса %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал процесса %1 пуст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл %1 не является журналом процесса Zelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал процесса %1 записан более новой версией программы (формат %2) и не может быть прочитан</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Папка %1 недоступна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Недостаточно места на диске: журнал процесса не записывается, процесс хранится только в памяти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: журнал процесса не записывается, процесс хранится только в памяти</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunKeeper</name>
    <message>
        <source>Отчет процесса не сохранен: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчет сохранен: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunProgress</name>
    <message>
        <source>Шаг %1 из %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаг %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, до конца шага %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль выполнен за %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>на шаге %1 из %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>на шаге %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Процесс остановлен %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Связь прервана %1; процесс закончился без связи</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunRecovery</name>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найден незавершенный процесс «%1» от %2 (%3 точек). Сохранить его как отчет?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Незавершенный процесс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчет процесса не сохранен: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StationListPanel</name>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чтение списка профилей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В станции %1 профилей, в списке показаны первые %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузить профиль «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чтение профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить профиль «%1» из станции?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нет профиля для удаления</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удаление профиля из станции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не выбран профиль станции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись профиля в станцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль «%1» сохранен в станции, ячейка %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль с таким именем уже существует.
Перезаписать его?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль без имени не записан в станцию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Станция не подтвердила заголовок профиля: профиль в ее рабочей памяти может быть неполным.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Связь прервалась при передаче шага %1 из %2: профиль в рабочей памяти станции неполный.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Профиль не записан в станцию.
%1
Отправить профиль снова?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запись профиля</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusReply</name>
    <message>
        <source>Термодатчик:    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Н.нагреватель:  </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoreCheck</name>
    <message>
        <source>Станция не подтвердила запись профиля «%1» в ячейку %2.
Когда связь восстановится, программа проверит, что хранится в ячейке.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Связь восстановлена, но проверить запись профиля «%1» в ячейку %2 не удалось: в станции больше %3 профилей.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Связь восстановлена: профиль «%1» не записан в станцию, ячейка %2 пуста.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Связь восстановлена: профиль «%1» записан в станцию, ячейка %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Связь восстановлена: профиль «%1» не записан в станцию, в ячейке %2 хранится %3 «%4», шагов: %5.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>прежняя версия профиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>профиль</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrackerPicker</name>
    <message>
        <source>%1cek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1°C, %2cek</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
