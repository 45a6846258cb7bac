#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: backup
short_description: Keep the tables of KS-740R cash registers in a folder of table files
description:
  - Reads all tables, or the ones named, of one or more KS-740R registers on a serial line of the managed host
    through C(ks740ctl), and keeps them as table files in a folder on that host (C(articles.art),
    C(operators.opr), ...; with several registers one subfolder each, C(ecr-01), C(ecr-02), ...).
  - A file is replaced only when its content changed; C(changed) says whether one did.
  - The files hold the operator passwords, so they are readable by their owner only.
  - The read also brings the remembered copy of C(ks740ctl) up to date.
version_added: "1.55.0"
author:
  - ks740cfg developers
options:
  dest:
    description: The folder on the managed host; made when missing.
    type: path
    required: true
  tables:
    description: The tables to keep, by name (C(articles), C(operators), ...); all eight when not given.
    type: list
    elements: str
extends_documentation_fragment:
  - ks740.register.line
attributes:
  check_mode:
    support: full
    description: Reads the registers and reports which files would change, without writing any.
  diff_mode:
    support: none
notes:
  - Nothing in I(dest) changes when a register fails; the host fails with the tool's message.
seealso:
  - module: ks740.register.table
'''

EXAMPLES = r'''
- name: Keep a copy of every register before the weekly prices
  ks740.register.backup:
    port: /dev/ttyUSB0
    ecr: [1, 2]
    dest: /srv/ks740/backup

- name: Only the articles and the departments
  ks740.register.backup:
    dest: /srv/ks740/backup
    tables: [articles, departments]
'''

RETURN = r'''
changed:
  description: Whether a file in I(dest) got new content (in check mode, would).
  returned: always
  type: bool
files:
  description: The files of I(dest) whose content changed (or would).
  returned: always
  type: list
  elements: str
  sample: [/srv/ks740/backup/articles.art]
rc:
  description: Exit code of the C(ks740ctl) run that failed.
  returned: failed
  type: int
'''

import filecmp
import os
import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ks740.register.plugins.module_utils.ks740ctl import DONE, LINE_ARGUMENTS, Ks740ctl


def table_files(module, ctl):
    """Table name -> backup file name, from `ks740ctl tables`."""
    rc, out, err = module.run_command([ctl.executable, 'tables'])
    if rc != DONE:
        ctl.fail(rc, err, [ctl.executable, 'tables'])
    files = {}
    for line in out.splitlines()[1:]:
        columns = line.split()
        if len(columns) >= 6:
            files[columns[0]] = '%s.%s' % (columns[0], columns[5])
    return files


def register_folder(registers, number):
    return 'ecr-%02d' % number if len(registers) > 1 else ''


def read_into(module, ctl, folder):
    """Reads the tables into `folder` as `ks740ctl backup` lays them out; returns the last exit code."""
    registers = module.params['ecr']
    wanted = module.params['tables']
    if not wanted:
        rc, report, err = ctl.run(['backup', folder], registers)
        if rc != DONE:
            ctl.fail(rc, err, ['backup', folder])
        return rc
    files = table_files(module, ctl)
    rc = DONE
    for name in wanted:
        if name not in files:
            module.fail_json(msg='tables: unknown table %s (the tables are %s)' % (name, ', '.join(sorted(files))))
        for number in registers:
            target = os.path.join(folder, register_folder(registers, number), files[name])
            if not os.path.isdir(os.path.dirname(target)):
                os.makedirs(os.path.dirname(target), 0o700)
            arguments = ['read', name, target]
            rc, report, err = ctl.run(arguments, [number])
            if rc != DONE:
                ctl.fail(rc, err, arguments)
    return rc


def main():
    module = AnsibleModule(
        argument_spec=dict(
            LINE_ARGUMENTS,
            dest=dict(type='path', required=True),
            tables=dict(type='list', elements='str'),
        ),
        supports_check_mode=True,
    )
    ctl = Ks740ctl(module)
    dest = module.params['dest']
    scratch = tempfile.mkdtemp(prefix='ks740-backup-', dir=module.tmpdir)
    try:
        rc = read_into(module, ctl, scratch)
        changed_files = []
        for folder, _, names in os.walk(scratch):
            for name in sorted(names):
                read = os.path.join(folder, name)
                kept = os.path.join(dest, os.path.relpath(read, scratch))
                if os.path.isfile(kept) and filecmp.cmp(read, kept, shallow=False):
                    continue
                changed_files.append(kept)
                if module.check_mode:
                    continue
                if not os.path.isdir(os.path.dirname(kept)):
                    os.makedirs(os.path.dirname(kept), 0o700)
                os.chmod(read, 0o600)
                module.atomic_move(read, kept)
                os.chmod(kept, 0o600)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    module.exit_json(changed=bool(changed_files), files=sorted(changed_files))


if __name__ == '__main__':
    main()
