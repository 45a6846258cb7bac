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
    when nothing differs. This trusts that nobody changed the register by other means since, and that the
    register on I(port) is the one remembered (a register swapped on a port, or another one given the same
    unnamed device such as C(/dev/ttyUSB0), is not noticed; use I(compare=read) after such a change, or a
    C(/dev/serial/by-id) name). A record not remembered is sent, so the first run on a PC sends every row
    of I(src) (within I(range)), empty rows included, and the register ends holding I(src) either way.
    With I(compare=read) the table (or I(range)) is read from the register first, which is exact but slower.
  - A parameter table (C(register), C(receipt), C(service)) is one record and is always read.
  - A register that does not answer, a lost line or a file that cannot be used fails the host with the tool's
    message and exit code; the other registers of I(ecr) are written all the same. So does any command line
    C(ks740ctl) refuses (a bad I(range), say), an empty I(port) or I(ecr), and any report of C(ks740ctl) the
    module does not fully understand; the module never says ok without knowing.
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
      - What a record that fails its ten calls (to read or to write) does to the run; C(abort) stops it,
        C(skip) leaves the record out and goes on with the others. Either way the host fails, and the record
        is listed in C(failed) of its register, never as unchanged.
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
  - C(changed) is true only when a record was sent (in check mode, when one would be). Check mode lists the
    records the real run sends.
  - Operator passwords (the C(operators) table) are never shown, with C(--diff) either; a password that
    differs is shown as C((changed)), without its value. No option or return value of the module holds a
    password (I(src) is a path), so none is marked C(no_log).
  - What C(ks740ctl) still says on a run that succeeded (it runs with C(--quiet); a remembered copy that
    cannot be read, say) becomes the task's warnings; after a write, what the write said, not what the
    comparison before it said.
  - Hosts that share one serial line must not run at once (the second finds the port taken and fails); run
    such hosts with C(serial) or C(throttle), or give each line one inventory host.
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
  returned: when the registers were compared
  type: int
  sample: 50
registers:
  description: Per register of I(ecr) that was compared.
  returned: when the registers were compared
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
    failed:
      description: The device records that could not be read or written (the host then fails).
      type: list
      elements: int
  sample: [{"register": 1, "records": [17, 5000], "sent": [17, 5000], "failed": []}]
rc:
  description: Exit code of the C(ks740ctl) run that failed (2 for line options refused, see I(ecr)).
  returned: failed
  type: int
cmd:
  description: The C(ks740ctl) command that failed, as run.
  returned: failed
  type: str
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ks740.register.plugins.module_utils.ks740ctl import (
    DONE, FAILED, LINE_ARGUMENTS, Ks740ctl, tables_of)

PARAMETER_TABLES = ('register', 'receipt', 'service')


def diff_lines(register, differences, side):
    """One line per differing field, as the register holds it or as the file has it.

    An operator's password is never shown: ks740ctl gives its field without
    either value, and the line says "(changed)"."""
    lines = []
    for record in differences:
        where = 'register %d record %d' % (register, record['record'])
        if side == 'register' and not record['known']:
            lines.append('%s: not known' % where)
            continue
        for field in record['fields']:
            if field.get('password'):
                value = '(changed)'
            else:
                value = field[side] if field[side] is not None else '(no such field)'
            lines.append('%s %s: %s' % (where, field['name'] or 'field %d' % field['field'], value))
    return lines


def compared(ctl, report, err, rc):
    """Register number -> its compared table, and the registers that failed.

    A register fails unless it was compared whole: its exit code is 0 or 1,
    it has exactly one compared table, and no record of it failed (with
    on_error=skip the others are still written, and the host fails).
    An exit code 1 with nothing differing and nothing failed is not
    understood, and fails too."""
    found, failed = {}, []
    for register in report['registers']:
        number = register['register']
        tables = [t for t in register.get('tables', []) if isinstance(t.get('differences'), list)]
        if register.get('exit') not in (DONE, FAILED) or len(tables) != 1:
            failed.append(number)
            continue
        table = tables[0]
        found[number] = table
        if table.get('failed') or table.get('failed_records') or \
                (register['exit'] == FAILED and not table['differences']):
            failed.append(number)
    if failed and not found:
        ctl.fail(rc, err)
    return found, sorted(failed)


def written(ctl, report, err, rc, registers, results):
    """Register number -> its write table; fails the host when a register written has none."""
    tables = {}
    for register, table in tables_of(report):
        if table.get('operation') == 'write':
            tables[register['register']] = table
    missing = [n for n in registers if n not in tables]
    if missing and rc == DONE:
        ctl.fail(rc, err, reason='ks740ctl reported no write for registers %s'
                 % ', '.join(str(n) for n in missing), **results)
    return tables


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
    # "--" ends the options: a table or file name starting with "-" is a name.
    positional = ['--', params['table'], params['src']]

    diff = options + ['diff'] + (['--remembered'] if params['compare'] == 'remembered' else []) + positional
    diff_rc, report, diff_err = ctl.run(diff, params['ecr'])
    diff_command = ctl.command
    found, failed = compared(ctl, report, diff_err, diff_rc)
    differing = dict((n, t) for n, t in found.items() if t['differences'])

    results = dict(changed=bool(differing), sent=0,
                   registers=[dict(register=n, records=[r['record'] for r in t['differences']], sent=[],
                                   failed=list(t.get('failed_records', [])))
                              for n, t in sorted(found.items())])
    if module._diff:
        before, after = [], []
        for n, t in sorted(differing.items()):
            before += diff_lines(n, t['differences'], 'register')
            after += diff_lines(n, t['differences'], 'file')
        results['diff'] = dict(before_header='registers', after_header=params['src'],
                               before='\n'.join(before) + '\n' if before else '',
                               after='\n'.join(after) + '\n' if after else '')

    notes = diff_err
    if differing and not module.check_mode:
        table = next(iter(differing.values()))['table']
        write = options + ['write'] + ([] if table in PARAMETER_TABLES else ['--changed']) + positional
        rc, report, err = ctl.run(write, sorted(differing))
        tables = written(ctl, report, err, rc, sorted(differing), results)
        # A parameter table's one record is not listed, only counted.
        for entry in results['registers']:
            table = tables.get(entry['register'], {})
            entry['sent'] = table.get('sent_records', [1] if table.get('sent') else [])
            entry['failed'] = sorted(set(entry['failed']) | set(table.get('failed_records', [])))
        results['sent'] = sum(table.get('sent', 0) for table in tables.values())
        results['changed'] = results['sent'] > 0
        if rc != DONE:
            ctl.fail(rc, err, **results)
        # What the comparison said ("register 1: differs") is about registers
        # the write has brought into line: only the write's notes stand.
        notes = err

    if failed:
        ctl.command = diff_command
        ctl.fail(diff_rc if diff_rc != DONE else FAILED, diff_err,
                 'registers %s were not compared whole' % ', '.join(str(n) for n in failed), **results)
    ctl.warn_notes(notes)
    module.exit_json(**results)


if __name__ == '__main__':
    main()
