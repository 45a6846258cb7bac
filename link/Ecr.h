#pragma once
// The device link: plain functions over one process-wide LinkState, one per
// exchange of the register's protocol. Every function returns a 32-bit signed
// result: 0 or more (or exactly 1) for success, a small negative code for
// failure. Callers outside the link test only the sign.
//
// Codes: -1 no port open / no answer to the selection handshake / port number
// outside 1..9 (open); -2 register number outside 1..99 / speed outside the
// speed table (open); -3 port cannot be opened / register did not answer
// (probe); -4 line settings rejected; -5 settings or time-outs cannot be
// applied; -10 mode not 0 or 1; -12 reply missing or incomplete; -15 error
// reply from the register.

#include <cstdint>
#include <functional>
#include <string>

namespace ks {

// Opens port COMn (n = 1..9, mapped to a device by the port list) at a speed
// of the speed table, N,8,2, no flow control, DTR on, for this process alone;
// a byte read then waits at most 300 ms, writes wait as long as they take.
// 1, or -1 (port number), -2 (speed), -3 (no such device, in use, refused),
// -4 (device-control text not accepted), -5 (settings or time-out not
// applied; the port is closed again). EcrLastErrorText() says why for -3 to -5.
// Expects no port open (callers close the selected one first).
int32_t EcrOpenPort(int32_t port, int32_t baud);

// EcrOpenPort on a device already looked up: `device` is opened as COMn.
// The same results; -3 for an empty `device`.
int32_t EcrOpenDevice(int32_t port, const std::string& device, int32_t baud);

// Closes the port of the last opening (with its release, when it is open)
// and opens the same device again, with the same number and speed: never
// another device the number may stand for by now. Results as EcrOpenPort;
// -1 when nothing has been opened yet.
int32_t EcrReopenPort();

// The device of the last opening, as opened (e.g. /dev/serial/by-id/...).
std::string EcrPortDevice();

// 1 when the system has said that the open port's device is gone (it hung
// up, reported an I/O error, was removed); every exchange then fails at
// once, and only reopening can tell whether it is back. 0 otherwise, also
// with no port open.
int32_t EcrDeviceLost();

// 1 when the last EcrReadRecord or EcrWriteRecord that returned -12 had its
// request met by silence: the register answered its selection, then sent
// not one byte. 0 when that -12 was a reply begun and broken off or not
// acknowledged, or the call did not return -12.
int32_t EcrReplySilent();

// Sends the release sequence (8 fill, DC3 DC3, 8 fill), waits until it has
// left the port and closes it, when `port` is the open port's number.
// 1, or -1 (not the open port, nothing sent; nothing open; or the system
// failed to close it, the link then being closed all the same).
int32_t EcrClosePort(int32_t port);

// Builds the request frame of `text` (at most 196 bytes) into `out` (at least
// strlen(text) + 4 bytes): LF, text, CR, CRC high, CRC low. Returns out.
uint8_t* EcrFrame(const char* text, uint8_t* out);

// The frame CRC over `size` bytes (text and CR), polynomial 0x8001, initial 0.
uint16_t EcrCrc(const uint8_t* data, size_t size);

// Selection handshake of the register in the device address: up to 5 tries
// of 10 fill, DC1 DC1, address, 10 fill, each answered by a reply line that
// is acknowledged. 0, or -1 after the release sequence (or with no port).
int32_t EcrSync();

// Reads record `record` of device table `table` from register `ecr` (1..99)
// into `buffer` (at least 100 bytes): the reply text, every byte kept,
// NUL-terminated. Returns its length (0 for an empty text), or -10 (mode not
// 0 or 1), -2 (register outside 1..99, a negative number or a request longer
// than 19 bytes: nothing sent), -1 (no answer to the handshake), -12 (reply
// missing, not starting with ACK, cut short, or longer than 99 bytes),
// -15 (ten error replies). On failure `buffer` is left as it was.
int32_t EcrReadRecord(int32_t ecr, int32_t table, int32_t record, char* buffer, int32_t mode);

// Writes the NUL-terminated record text `text` as record `record` of device
// table `table` of register `ecr`. Returns the frame length (request text
// + 4), or -10, -2 (as for reading; also a request longer than 196 bytes),
// -1, -12 (reply missing, cut short or longer than the reply buffer; or no
// attempt of ten acknowledged), -15 (the last of ten replies an error reply).
int32_t EcrWriteRecord(int32_t ecr, int32_t table, int32_t record, const char* text, int32_t mode);

// Release sequence, then a wait (asleep) of just over one second.
// 1, or -1 with no port open (nothing sent, no wait).
int32_t EcrStop();

// Is register n (1..99) there? Stop, 16 polls at most, stop: about 2 s when
// it answers, about 7 s when not. 1, or -2 (n outside 1..99, nothing sent),
// -1 (no port open), -3 (no answer). Leaves the device address at n.
int32_t EcrProbe(int32_t n);

// The probe's own selection exchange: 5 fill, then up to 16 tries of 10 fill,
// DC1 DC1, address. 0, or -1 (nothing more sent).
int32_t EcrPoll();

// Called every 50 ms or so while an exchange waits for the register (a
// silent line, the pause of EcrStop), e.g. for a window to repaint. It must
// not call the link. Empty: nothing is called.
void EcrWhileWaiting(std::function<void()> whileWaiting);

// Called when the system reports the open port's device gone (pulled, hung
// up), also while no exchange runs and a window sits idle, with the
// operator's text (the device, "устройство отключено или не отвечает" and the
// system's own words). It must not call the link from inside the call; a
// window queues its reaction. EcrDeviceLost() is 1 from then on. Empty:
// nothing is called.
void EcrWhenLost(std::function<void(const std::string& reason)> whenLost);

// The operator's text (Russian) for the last -3, -4 or -5 of EcrOpenPort:
// the device, what happened and the system's own text, e.g.
// "Порт /dev/ttyUSB0: нет доступа (Permission denied). ..." or
// "Порт /dev/ttyUSB0 занят другой программой (процесс 1234)"; while the open
// port's device is gone (EcrDeviceLost), the text that says so, as
// EcrWhenLost's.
std::string EcrLastErrorText();

// 1 when the last failure to open the port was that another program holds
// it (its lock file, the kernel's exclusive flag); 0 otherwise.
int32_t EcrPortBusy();

}  // namespace ks
