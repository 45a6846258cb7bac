#include "cli/CommandContext.h"
#include "cli/Commands.h"

namespace ks {

// Connecting is the probe: open the port, then ask for the register number.
// Ctrl-C during the probe ends the run as it ends any other: exit code 1.
ExitCode runProbe(CommandContext& context) {
  const ExitCode connected = context.connect();
  if (connected != ExitCode::Done) return connected;
  if (context.stopRequested()) {
    context.console().error("interrupted during the probe");
    return ExitCode::Failed;
  }
  context.console().note("register " + std::to_string(context.options().ecr) + " answers on " + context.portName());
  return ExitCode::Done;
}

}  // namespace ks
