# Running ks740ctl on the managed host for the modules of this collection:
# the options every module shares, one run with --json, and one clear failure
# with the tool's own message and exit code.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# The options of every module that talks to a register line.
LINE_ARGUMENTS = dict(
    port=dict(type='str', default='COM1'),
    baud=dict(type='int', default=19200),
    ecr=dict(type='list', elements='int', default=[1]),
    ks740ctl=dict(type='path', default='ks740ctl'),
)

# Exit codes of ks740ctl.
DONE, FAILED, USAGE, NO_REGISTER = 0, 1, 2, 3


def tool_messages(err):
    """What ks740ctl said on stderr, one message a line, without its name."""
    return [line[len('ks740ctl: '):] if line.startswith('ks740ctl: ') else line
            for line in err.splitlines() if line.strip()]


def register_list(numbers):
    """--ecr takes one number or a list such as 1,3,7."""
    return ','.join(str(n) for n in numbers)


class Ks740ctl(object):
    """ks740ctl with the module's line options, run with --json.

    Every run is checked before its report is used: a command line ks740ctl
    refused (exit 2, an "error" key), or a report without the registers it
    was asked about, ends the module for the host with ks740ctl's message.
    Line options the module refuses itself (an empty port, a register number
    outside 1 to 99 or given twice) end it with rc 2, as ks740ctl's refusal.
    """

    def __init__(self, module):
        self.module = module
        params = module.params
        self.command = []
        self.executable = module.get_bin_path(params['ks740ctl'], required=True) \
            if '/' not in params['ks740ctl'] else params['ks740ctl']
        # An empty inventory variable must not become ks740ctl's default port.
        if not (params['port'] or '').strip():
            module.fail_json(msg='port is empty: give the serial port of the register line '
                                 '(COM1 to COM9 or a device path such as /dev/ttyUSB0)', rc=USAGE)
        if not params['ecr']:
            module.fail_json(msg='ecr is empty: give a register number 1 to 99, or a list of them', rc=USAGE)
        self.line = ['--port', params['port'], '--baud', str(params['baud'])]
        for number in params['ecr']:
            if not 1 <= number <= 99:
                module.fail_json(msg='ecr: register numbers are 1 to 99, not %d' % number, rc=USAGE)
        # ks740ctl takes a number given twice as one register; the module's
        # results are by register, so a list that names one twice is a mistake.
        twice = sorted(set(n for n in params['ecr'] if params['ecr'].count(n) > 1))
        if twice:
            module.fail_json(msg='ecr: register %s given twice; give each register once'
                             % ', '.join(str(n) for n in twice), rc=USAGE)

    def run(self, arguments, registers):
        """Runs ks740ctl --json for `registers`; returns (exit code, report, stderr).

        The report lists exactly `registers`, each with its exit code; anything
        else fails the host."""
        rc, report, err = self.run_plain(self.line + ['--ecr', register_list(registers)] + arguments)
        listed = report.get('registers')
        if not isinstance(listed, list) or \
                sorted(r.get('register') for r in listed if isinstance(r, dict)) != sorted(registers) or \
                not all(r.get('exit') in (DONE, FAILED, USAGE, NO_REGISTER) for r in listed):
            self.fail(rc, err, 'ks740ctl gave a report without the registers %s' % register_list(registers))
        return rc, report, err

    def run_plain(self, arguments):
        """Runs ks740ctl --json with `arguments` alone (no line options)."""
        self.command = [self.executable, '--json', '--quiet'] + arguments
        rc, out, err = self.module.run_command(self.command, environ_update={'LC_ALL': 'C.UTF-8'})
        try:
            report = json.loads(out)
        except ValueError:
            report = None
        if not isinstance(report, dict):
            self.fail(rc, err, 'ks740ctl gave no report')
        if rc == USAGE or 'error' in report:
            self.fail(rc if rc != DONE else USAGE, err, 'ks740ctl refused the command', reason=report.get('error'))
        return rc, report, err

    def fail(self, code, err, fallback='ks740ctl failed', reason=None, **results):
        """Ends the module for this host with the tool's own message and exit code.

        The message is `reason` when given, else what ks740ctl said on stderr,
        else `fallback`."""
        lines = tool_messages(err)
        results.update(msg=reason or '; '.join(lines) or fallback, rc=code, stderr=err, stderr_lines=lines,
                       cmd=' '.join(self.command))
        self.module.fail_json(**results)

    def warn_notes(self, err):
        """ks740ctl's notes on a run that succeeded, as the task's warnings."""
        for line in tool_messages(err):
            self.module.warn(line)


def tables_of(report):
    """(register, table object) for every table of a ks740ctl --json report."""
    for register in report.get('registers', []):
        for table in register.get('tables', []):
            yield register, table
