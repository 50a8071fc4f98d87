#pragma once

class QSerialPort;

// The line's hold on RTS, apart from the line so tests can watch the calls. A half-duplex
// (RS-485) converter sends while RTS is raised and listens otherwise: the line asks the driver
// to turn RTS round by itself (its RS-485 mode) and, where the driver has no such mode, raises
// RTS for each request and lowers it once the request has left.
class ModemControl
{
public:
    virtual ~ModemControl() = default;
    // Asks the driver to raise RTS only while sending; false when it has no such mode.
    virtual bool requestRs485(QSerialPort& port) = 0;
    virtual void setRts(QSerialPort& port, bool raised) = 0;
    // Returns once the bytes handed to the system have left the UART, its FIFO included.
    virtual void drain(QSerialPort& port) = 0;
};

// The system's own calls. A device without modem lines (a pseudo-terminal) refuses them
// quietly: the line works without them.
class SystemModemControl : public ModemControl
{
public:
    bool requestRs485(QSerialPort& port) override;
    void setRts(QSerialPort& port, bool raised) override;
    void drain(QSerialPort& port) override;
};
