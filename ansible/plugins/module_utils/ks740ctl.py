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
    """ks740ctl with the module's line options, run with --json."""

    def __init__(self, module):
        self.module = module
        params = module.params
        self.executable = module.get_bin_path(params['ks740ctl'], required=True) \
            if '/' not in params['ks740ctl'] else params['ks740ctl']
        self.line = ['--port', params['port'], '--baud', str(params['baud'])]
        for number in params['ecr']:
            if not 1 <= number <= 99:
                module.fail_json(msg='ecr: register numbers are 1 to 99, not %d' % number)

    def run(self, arguments, registers):
        """Runs ks740ctl --json for `registers`; returns (exit code, report, stderr)."""
        return self.run_plain(self.line + ['--ecr', register_list(registers)] + arguments)

    def run_plain(self, arguments):
        """Runs ks740ctl --json with `arguments` alone (no line options)."""
        command = [self.executable, '--json', '--quiet'] + arguments
        rc, out, err = self.module.run_command(command, environ_update={'LC_ALL': 'C.UTF-8'})
        try:
            report = json.loads(out)
        except ValueError:
            self.fail(rc, err, command, 'ks740ctl gave no report')
        return rc, report, err

    def fail(self, code, err, command, fallback='ks740ctl failed', **results):
        """Ends the module for this host with the tool's own message and exit code."""
        lines = tool_messages(err)
        results.update(msg='; '.join(lines) or fallback, rc=code, stderr=err, stderr_lines=lines,
                       cmd=' '.join(command))
        self.module.fail_json(**results)


def tables_of(report):
    """(register, table object) for every table of a ks740ctl --json report."""
    for register in report.get('registers', []):
        for table in register.get('tables', []):
            yield register, table
