/*
 * Words a port failure for the operator from the fault kind, the device and, in brackets, the
 * system's own text when there is one. A busy port whose holder is known shows the process id in
 * place of that text.
 */
#include "link/LinkFailureText.h"

namespace ks {

namespace {

std::string withSystemText(const std::string& text, const std::string& systemText) {
  return systemText.empty() ? text : text + " (" + systemText + ")";
}

}  // namespace

std::string linkFailureText(LineFault fault, const std::string& device, const std::string& systemText,
                            std::optional<long> holder) {
  const std::string port = "Порт " + device;
  switch (fault) {
    case LineFault::NoSuchDevice: return withSystemText(port + ": устройство не найдено", systemText);
    case LineFault::Busy:
      // The lock file's own wording says nothing the process id does not.
      if (holder) return port + " занят другой программой (процесс " + std::to_string(*holder) + ")";
      return withSystemText(port + " занят другой программой", systemText);
    case LineFault::NoAccess:
      return withSystemText(port + ": нет доступа", systemText) +
             ". Пользователю нужны права на это устройство (в Debian: группа dialout).";
    case LineFault::Lost: return withSystemText(port + ": устройство отключено или не отвечает", systemText);
    // None can arrive with a real failure: QtSerialLine refuses a read time-out without setting a
    // fault. It gets the general wording.
    case LineFault::None:
    case LineFault::Other: break;
  }
  return withSystemText(port + ": ошибка порта", systemText);
}

std::string noSuchPortText(int port) {
  return "Порт COM" + std::to_string(port) + " не найден: в системе нет такого последовательного порта.";
}

}  // namespace ks
