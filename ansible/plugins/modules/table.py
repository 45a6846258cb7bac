#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: table
short_description: Make a table of KS-740R cash registers hold a table file
description:
  - Compares a table of one or more KS-740R registers on a serial line of the managed host with a table file
    (or CSV file) on that host, and writes only the records that differ, through C(ks740ctl).
  - Records are compared as the bytes a write would send, so C(12.5) and C(12.50) are the same price.
  - With I(compare=remembered) (the default) the register is compared with what this user of the managed host last
    read from it, wrote to it or compared it with (the remembered copy of C(ks740ctl)); nothing goes on the line
    when nothing differs. This trusts that nobody changed the register by other means since.
    With I(compare=read) the table (or I(range)) is read from the register first, which is exact but slower.
  - A parameter table (C(register), C(receipt), C(service)) is one record and is always read.
  - A register that does not answer, a lost line or a file that cannot be used fails the host with the tool's
    message and exit code; the other registers of I(ecr) are written all the same.
version_added: "1.55.0"
author:
  - ks740cfg developers
options:
  table:
    description:
      - The table, by name (C(articles), C(operators), C(payments), C(departments), C(header), C(register),
        C(receipt), C(service)), page index or file extension.
    type: str
    required: true
  src:
    description: The table file or CSV file (name ending in C(.csv)) on the managed host.
    type: path
    required: true
  compare:
    description:
      - C(remembered) compares with the remembered copy of each register, C(read) reads the register first.
    type: str
    choices: [remembered, read]
    default: remembered
  on_error:
    description:
      - What a record that fails its ten calls does to the run; C(abort) stops it, C(skip) leaves the record out.
        Either way the host fails.
    type: str
    choices: [abort, skip]
    default: abort
  range:
    description: Articles only, C(FIRST:LAST) or C(FIRST:LAST@DEVICE_FIRST), rows of I(src) onto device records.
    type: str
extends_documentation_fragment:
  - ks740.register.line
attributes:
  check_mode:
    support: full
    description: Reports the records that would be sent and sends none.
  diff_mode:
    support: full
    description: Shows the differing fields of each record before (in the register) and after (in I(src)).
notes:
  - C(changed) is true only when a record was sent (in check mode, when one would be).
seealso:
  - module: ks740.register.backup
  - module: ks740.register.info
'''

EXAMPLES = r'''
- name: Today's prices into every register of the shop
  ks740.register.table:
    port: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5J3C-if00-port0
    baud: 115200
    ecr: [1, 2]
    table: articles
    src: /srv/ks740/prices.csv

- name: Department names, read from the register to be sure
  ks740.register.table:
    table: departments
    src: /srv/ks740/departments.otd
    compare: read
'''

RETURN = r'''
changed:
  description: Whether a record was sent (in check mode, whether one would be).
  returned: always
  type: bool
sent:
  description: How many records were sent, over all registers.
  returned: always
  type: int
  sample: 50
registers:
  description: Per register of I(ecr) that was compared.
  returned: always
  type: list
  elements: dict
  contains:
    register:
      description: The register number.
      type: int
    records:
      description: The device records that differ from I(src) (or are not known), which a write sends.
      type: list
      elements: int
    sent:
      description: The device records sent (empty in check mode).
      type: list
      elements: int
  sample: [{"register": 1, "records": [17, 5000], "sent": [17, 5000]}]
rc:
  description: Exit code of the C(ks740ctl) run that failed.
  returned: failed
  type: int
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ks740.register.plugins.module_utils.ks740ctl import (
    DONE, FAILED, LINE_ARGUMENTS, Ks740ctl, tables_of)

PARAMETER_TABLES = ('register', 'receipt', 'service')


def diff_lines(register, differences, side):
    """One line per differing field, as the register holds it or as the file has it."""
    lines = []
    for record in differences:
        where = 'register %d record %d' % (register, record['record'])
        if side == 'register' and not record['known']:
            lines.append('%s: not known' % where)
            continue
        for field in record['fields']:
            lines.append('%s %s: %s' % (where, field['name'] or 'field %d' % field['field'], field[side]))
    return lines


def compared(ctl, report, err, rc, command):
    """Register number -> differing records, from a diff report; fails on a register that was not compared."""
    found, failed = {}, []
    for register in report.get('registers', []):
        tables = [t for t in register.get('tables', []) if 'differences' in t]
        if register.get('exit') not in (DONE, FAILED) or not tables:
            failed.append(register.get('register'))
        else:
            found[register['register']] = tables[0]
    if failed and not found:
        ctl.fail(rc, err, command)
    return found, failed


def main():
    module = AnsibleModule(
        argument_spec=dict(
            LINE_ARGUMENTS,
            table=dict(type='str', required=True),
            src=dict(type='path', required=True),
            compare=dict(type='str', choices=['remembered', 'read'], default='remembered'),
            on_error=dict(type='str', choices=['abort', 'skip'], default='abort'),
            range=dict(type='str'),
        ),
        supports_check_mode=True,
    )
    params = module.params
    ctl = Ks740ctl(module)
    options = ['--on-error=' + params['on_error']] + (['--range', params['range']] if params['range'] else [])

    diff = options + ['diff'] + (['--remembered'] if params['compare'] == 'remembered' else []) + \
        [params['table'], params['src']]
    diff_rc, report, diff_err = ctl.run(diff, params['ecr'])
    found, failed = compared(ctl, report, diff_err, diff_rc, diff)
    differing = dict((n, t) for n, t in found.items() if t['differences'])

    results = dict(changed=bool(differing), sent=0,
                   registers=[dict(register=n, records=[r['record'] for r in t['differences']], sent=[])
                              for n, t in sorted(found.items())])
    if module._diff:
        before, after = [], []
        for n, t in sorted(differing.items()):
            before += diff_lines(n, t['differences'], 'register')
            after += diff_lines(n, t['differences'], 'file')
        results['diff'] = dict(before_header='registers', after_header=params['src'],
                               before='\n'.join(before) + '\n' if before else '',
                               after='\n'.join(after) + '\n' if after else '')

    if differing and not module.check_mode:
        table = next(iter(differing.values()))['table']
        write = options + ['write'] + ([] if table in PARAMETER_TABLES else ['--changed']) + \
            [params['table'], params['src']]
        rc, report, err = ctl.run(write, sorted(differing))
        written = [(register['register'], table) for register, table in tables_of(report)
                   if table.get('operation') == 'write']
        # A parameter table's one record is not listed, only counted.
        sent = dict((n, table.get('sent_records', [1] if table.get('sent') else [])) for n, table in written)
        for entry in results['registers']:
            entry['sent'] = sent.get(entry['register'], [])
        results['sent'] = sum(table.get('sent', 0) for _, table in written)
        results['changed'] = results['sent'] > 0
        if rc != DONE:
            ctl.fail(rc, err, write, **results)

    if failed:
        ctl.fail(diff_rc, diff_err, diff, **results)
    module.exit_json(**results)


if __name__ == '__main__':
    main()
