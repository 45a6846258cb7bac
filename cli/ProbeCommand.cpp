#include "cli/CommandContext.h"
#include "cli/Commands.h"

namespace ks {

// Connecting is the probe: open the port, then ask for the register number.
ExitCode runProbe(CommandContext& context) {
  const ExitCode connected = context.connect();
  if (connected != ExitCode::Done) return connected;
  context.console().note("register " + std::to_string(context.options().ecr) + " answers on " + context.portName());
  return ExitCode::Done;
}

}  // namespace ks
