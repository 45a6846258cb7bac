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
version_added: "1.55.0"
author:
  - ks740cfg developers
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
'''

RETURN = r'''
ansible_facts:
  description: The fact C(ks740).
  returned: always
  type: complex
  contains:
    ks740:
      description: The port as opened, each register asked and whether it answered, and what the tool said.
      type: dict
      sample: {"port": "/dev/ttyUSB0", "registers": [{"register": 1, "answered": true}], "messages": []}
rc:
  description: Exit code of the C(ks740ctl) run that failed.
  returned: failed
  type: int
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ks740.register.plugins.module_utils.ks740ctl import (
    LINE_ARGUMENTS, USAGE, Ks740ctl, tool_messages)


def main():
    module = AnsibleModule(argument_spec=dict(LINE_ARGUMENTS), supports_check_mode=True)
    ctl = Ks740ctl(module)
    rc, report, err = ctl.run(['probe'], module.params['ecr'])
    if rc == USAGE:
        ctl.fail(rc, err, ['probe'])
    messages = tool_messages(err)
    registers = [dict(register=r['register'], answered=r['answered']) for r in report.get('registers', [])]
    facts = dict(port=report.get('port', module.params['port']), registers=registers, messages=messages)
    module.exit_json(changed=False, ansible_facts=dict(ks740=facts))


if __name__ == '__main__':
    main()
