// The slave's termios read through the master, in the kernel's termios2 form
// that carries arbitrary speeds (14400, 28800, 56000) as numbers.

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace ks::test {

bool readSlaveTermios2(int master, unsigned& speed, unsigned& cflag, unsigned& iflag) {
  struct termios2 t {};
  if (ioctl(master, TCGETS2, &t) != 0) return false;
  speed = t.c_ospeed;
  cflag = t.c_cflag;
  iflag = t.c_iflag;
  return true;
}

}  // namespace ks::test
