#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: info
short_description: Which KS-740R cash registers answer on a line, as facts
description:
  - Asks each register number of I(ecr) on a serial line of the managed host whether it answers, through
    C(ks740ctl probe), and returns the answers as the fact C(ks740).
  - A number that does not answer costs about 7 seconds.
  - Nothing is changed; a silent register is a fact, not a failure. Only options the tool refuses fail the host.
  - With I(scan), C(ks740ctl scan) instead finds the registers of a line whose speed and numbers are not known
    (I(baud) and I(ecr) are then not used), and returns what it found as C(ks740.scan).
version_added: "1.55.0"
author:
  - ks740cfg developers
options:
  scan:
    description:
      - Scan the line instead of asking the numbers of I(ecr) at I(baud). A silent speed of 99 numbers takes
        about 31 seconds, all speeds under 5 minutes; I(scan_speeds) and I(scan_ecr) make it shorter.
    type: bool
    default: false
  scan_speeds:
    description: The speeds the scan tries, in this order; all the register's speeds when not given.
    type: list
    elements: int
  scan_ecr:
    description: The register numbers the scan polls; 1 to 99 when not given.
    type: list
    elements: int
extends_documentation_fragment:
  - ks740.register.line
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
  facts:
    support: full
seealso:
  - module: ks740.register.table
'''

EXAMPLES = r'''
- name: Which of registers 1 to 4 answer on the shop's adapter
  ks740.register.info:
    port: /dev/ttyUSB0
    ecr: [1, 2, 3, 4]

- name: Say so
  ansible.builtin.debug:
    msg: "{{ ansible_facts.ks740.registers | selectattr('answered') | map(attribute='register') | list }}"

- name: Find the registers of a line whose speed is not known
  ks740.register.info:
    port: /dev/ttyUSB0
    scan: true
    scan_speeds: [19200, 9600]

- name: The options that reach them
  ansible.builtin.debug:
    msg: "{{ ansible_facts.ks740.scan.ecr_lists }}"
'''

RETURN = r'''
ansible_facts:
  description: The fact C(ks740).
  returned: always
  type: complex
  contains:
    ks740:
      description:
        - The port as opened, each register asked and whether it answered, and what the tool said.
        - With I(scan), C(scan) in place of C(registers) - C(outcome) (C(found), C(none), C(stopped), C(failed)),
          C(found) (each register with its speed), C(ecr_lists) (per speed the I(ecr) list that reaches them),
          C(noise) (numbers that gave broken replies twice) and C(tries).
      type: dict
      sample: {"port": "/dev/ttyUSB0", "registers": [{"register": 1, "answered": true}], "messages": []}
rc:
  description: Exit code of the C(ks740ctl) run that failed.
  returned: failed
  type: int
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ks740.register.plugins.module_utils.ks740ctl import (
    DONE, LINE_ARGUMENTS, NO_REGISTER, USAGE, Ks740ctl, register_list, tool_messages)


def probe(module, ctl):
    rc, report, err = ctl.run(['probe'], module.params['ecr'])
    if rc == USAGE:
        ctl.fail(rc, err)
    registers = [dict(register=r['register'], answered=r['answered']) for r in report.get('registers', [])]
    return dict(port=report.get('port', module.params['port']), registers=registers, messages=tool_messages(err))


def scan(module, ctl):
    params = module.params
    arguments = ['--port', params['port']]
    if params['scan_speeds']:
        arguments += ['--baud', register_list(params['scan_speeds'])]
    if params['scan_ecr']:
        arguments += ['--ecr', register_list(params['scan_ecr'])]
    rc, report, err = ctl.run_plain(arguments + ['scan'])
    # None found (or a port that cannot be opened) is a fact, as a silent
    # register is; a refused option, or a scan stopped or cut short by a lost
    # line, fails the host.
    if rc not in (DONE, NO_REGISTER):
        ctl.fail(rc, err)
    found = dict((key, report.get(key, [])) for key in ('found', 'ecr_lists', 'noise'))
    found.update(outcome=report.get('outcome'), tries=report.get('tries', 0))
    return dict(port=report.get('port', params['port']), scan=found, messages=tool_messages(err))


def main():
    module = AnsibleModule(
        argument_spec=dict(
            LINE_ARGUMENTS,
            scan=dict(type='bool', default=False),
            scan_speeds=dict(type='list', elements='int'),
            scan_ecr=dict(type='list', elements='int'),
        ),
        supports_check_mode=True,
    )
    ctl = Ks740ctl(module)
    facts = scan(module, ctl) if module.params['scan'] else probe(module, ctl)
    module.exit_json(changed=False, ansible_facts=dict(ks740=facts))


if __name__ == '__main__':
    main()
