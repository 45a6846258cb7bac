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
  - A file is replaced only when its content changed; C(changed) says whether one did. The manifest
    C(backup.manifest) of a whole backup goes with its table files; its time line alone changing is no change.
  - The files hold the operator passwords, so they are readable by their owner only, from the moment each is
    created (the folders made are owner-only too).
  - Some I(tables) into a folder that holds a whole backup (a C(backup.manifest)) are refused before anything
    is read; they would replace some of its files, and C(ks740ctl restore) would then refuse the folder.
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
  - I(dest) that is not a folder fails the host before anything is read.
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
  returned: success
  type: list
  elements: str
  sample: [/srv/ks740/backup/articles.art]
rc:
  description: Exit code of the C(ks740ctl) run that failed.
  returned: failed
  type: int
'''

import os
import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ks740.register.plugins.module_utils.ks740ctl import DONE, LINE_ARGUMENTS, Ks740ctl

MANIFEST = 'backup.manifest'


def table_files(module, ctl):
    """Table name -> backup file name, from `ks740ctl tables`."""
    command = [ctl.executable, 'tables']
    rc, out, err = module.run_command(command)
    if rc != DONE:
        ctl.command = command
        ctl.fail(rc, err)
    files = {}
    for line in out.splitlines()[1:]:
        columns = line.split()
        if len(columns) >= 6:
            files[columns[0]] = '%s.%s' % (columns[0], columns[5])
    return files


def register_folder(registers, number):
    return 'ecr-%02d' % number if len(registers) > 1 else ''


def check_dest(module):
    """Fails before anything is read when `dest` cannot take this backup.

    Some tables into the folder of a whole backup (one with backup.manifest)
    are refused: they would replace some of its files, and restore would
    then refuse the whole folder as a mix of two backups."""
    dest = module.params['dest']
    if os.path.lexists(dest) and not os.path.isdir(dest):
        module.fail_json(msg='dest: %s is not a folder' % dest)
    if not module.params['tables']:
        return
    for number in module.params['ecr']:
        folder = os.path.join(dest, register_folder(module.params['ecr'], number)).rstrip(os.sep) or os.sep
        if os.path.lexists(os.path.join(folder, MANIFEST)):
            module.fail_json(msg='dest: %s holds a whole backup (%s); some tables into it would leave a folder '
                                 'restore refuses; give another folder, or leave out tables' % (folder, MANIFEST))


def read_into(module, ctl, folder):
    """Reads the tables into `folder` as `ks740ctl backup` lays them out."""
    registers = module.params['ecr']
    wanted = module.params['tables']
    if not wanted:
        rc, report, err = ctl.run(['backup', '--', folder], registers)
        if rc != DONE:
            ctl.fail(rc, err)
        return
    files = table_files(module, ctl)
    for name in wanted:
        if name not in files:
            module.fail_json(msg='tables: unknown table %s (the tables are %s)' % (name, ', '.join(sorted(files))))
    for name in wanted:
        for number in registers:
            target = os.path.join(folder, register_folder(registers, number), files[name])
            if not os.path.isdir(os.path.dirname(target)):
                os.makedirs(os.path.dirname(target), 0o700)
            rc, report, err = ctl.run(['read', '--', name, target], [number])
            if rc != DONE:
                ctl.fail(rc, err)


def content(path):
    with open(path, 'rb') as f:
        return f.read()


def same_content(read, kept):
    """Whether `kept` holds what was read; a manifest's time line is left out
    (it differs on every run)."""
    if not os.path.isfile(kept):
        return False
    new, old = content(read), content(kept)
    if os.path.basename(read) == MANIFEST:
        new, old = [[line for line in text.splitlines() if not line.startswith(b'time ')] for text in (new, old)]
    return new == old


def put(read, kept):
    """`kept` gets the content of `read`, through a scratch file beside it that
    is owner-only from its creation (the files hold the operator passwords)."""
    folder = os.path.dirname(kept)
    if not os.path.isdir(folder):
        os.makedirs(folder, 0o700)
    descriptor, scratch = tempfile.mkstemp(prefix='.' + os.path.basename(kept) + '.', dir=folder)  # mode 0600
    try:
        with os.fdopen(descriptor, 'wb') as f:
            f.write(content(read))
            f.flush()
            os.fsync(f.fileno())
        os.rename(scratch, kept)
    except BaseException:
        if os.path.lexists(scratch):
            os.unlink(scratch)
        raise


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
    check_dest(module)
    scratch = tempfile.mkdtemp(prefix='ks740-backup-', dir=module.tmpdir)
    try:
        read_into(module, ctl, scratch)
        pairs = []
        for folder, _, names in os.walk(scratch):
            for name in sorted(names):
                read = os.path.join(folder, name)
                pairs.append((read, os.path.join(dest, os.path.relpath(read, scratch))))
        # A backup's manifest goes with its table files: replaced when one of
        # them is (or when it says something else than the time).
        changed = dict((kept, read) for read, kept in pairs if not same_content(read, kept))
        for read, kept in pairs:
            if os.path.basename(kept) == MANIFEST and \
                    any(os.path.dirname(other) == os.path.dirname(kept) for other in changed):
                changed[kept] = read
        if not module.check_mode:
            # The table files first, then the manifest that names them.
            for kept in sorted(changed, key=lambda k: (os.path.basename(k) == MANIFEST, k)):
                try:
                    put(changed[kept], kept)
                except (IOError, OSError) as e:
                    module.fail_json(msg='%s: %s' % (kept, e.strerror or e), changed=True, files=sorted(changed))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    module.exit_json(changed=bool(changed), files=sorted(changed))


if __name__ == '__main__':
    main()
