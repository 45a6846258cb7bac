#!/usr/bin/python3
"""The Ansible collection ks740.register as a chain's playbook uses it.

Builds the collection with ansible-galaxy, installs it into a temporary
collections folder, checks each module's documentation with ansible-doc, and
runs a playbook against three inventory hosts on this machine
(ansible_connection=local), each with its own ks740sim: shop1 one register,
shop2 two registers on its line, shop3 a silent one.

  - first run: shop1 and shop2 changed and their registers hold the file;
    shop3 fails alone, with the tool's message and exit code;
  - second run: nothing changed, and nothing on the lines (the traces);
  - check mode with --diff: three new prices are shown, nothing is sent;
    comparing by a read, still no write request, and shop3 fails alone;
  - the run that follows sends exactly the three prices to each register;
  - info with a scan: registers 1 and 2 found on shop2 as facts, none on
    shop3 (a fact, not a failure);
  - the README's prices.yml as written, on a PC new to it: check mode stages
    the price list and fails no shop, the run sends it, and a changed list
    shows in check mode with --diff, field by field, with nothing sent;
  - the modules one task at a time on a register of its own: a command line
    ks740ctl refuses fails the task, rows not remembered are sent (check mode
    lists what the run sends), a record that cannot be read fails the host,
    passwords are not shown, and backups are honest about what changed.

Usage: PlaybookTest.py KS740CTL KS740SIM COLLECTION_DIR PROJECT_VERSION
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KS740CTL, KS740SIM, COLLECTION, VERSION = sys.argv[1:5]
ROWS = 30  # articles 1 to 30: a first run sends them all
NEW_PRICES = {2: '7.25', 5: '0.99', 30: '120.00'}
MODULES = ('table', 'backup', 'info')

failures = []


def line_arguments():
    """LINE_ARGUMENTS of the collection's module_utils, loaded from its file."""
    import importlib.util
    path = os.path.join(COLLECTION, 'plugins', 'module_utils', 'ks740ctl.py')
    spec = importlib.util.spec_from_file_location('ks740ctl_utils', path)
    utils = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(utils)
    return utils.LINE_ARGUMENTS


def check(condition, what):
    print(('ok   ' if condition else 'FAIL ') + what, flush=True)
    if not condition:
        failures.append(what)


def articles_file(path, prices):
    with open(path, 'w', newline='') as f:
        for r in range(1, 10001):
            if r <= ROWS:
                f.write('%d;Item %d;%s;1.000;1;1;1;1;0;%d;\r\n' % (r, r, prices.get(r, '1.50'), 4820000000000 + r))
            else:
                f.write(';' * 10 + '\r\n')


class Simulator:
    def __init__(self, folder, name, options):
        self.link = os.path.join(folder, name)
        self.trace = os.path.join(folder, name + '.trace')
        state = os.path.join(folder, name + '.state')
        os.makedirs(state)
        self.process = subprocess.Popen([KS740SIM, '--link', self.link, '--state', state, '--trace', self.trace]
                                        + options, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(self.link):
                return
            time.sleep(0.1)
        raise RuntimeError('ks740sim did not start: ' + name)

    def sent(self):
        """Everything the tool sent so far, as text."""
        time.sleep(0.3)  # the simulator traces what it has read; give it the last bytes
        sent = bytearray()
        if os.path.exists(self.trace):
            with open(self.trace) as f:
                for line in f:
                    if line.startswith('T '):
                        sent += bytes(int(h, 16) for h in line.split()[1:])
        return bytes(sent)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(10)


def module_task(env, work, module, arguments, *options):
    """One task of `module` on localhost: (exit code, its result, what ansible printed)."""
    tree = os.path.join(work, 'task-tree')
    shutil.rmtree(tree, ignore_errors=True)
    run = subprocess.run(['ansible', 'localhost', '-i', 'localhost,', '-c', 'local',
                          '-e', 'ansible_python_interpreter=/usr/bin/python3', '-m', 'ks740.register.' + module,
                          '-a', json.dumps(arguments), '--tree', tree] + list(options),
                         env=env, capture_output=True, text=True, timeout=300)
    with open(os.path.join(tree, 'localhost')) as f:
        return run.returncode, json.load(f), run.stdout + run.stderr


def readme_playbook():
    """The prices.yml of the project's README, as written there."""
    with open(os.path.join(COLLECTION, os.pardir, 'README.md'), encoding='utf-8') as f:
        text = f.read()
    start = text.index('```yaml\n', text.index('`prices.yml`:')) + len('```yaml\n')
    return text[start:text.index('```', start)]


CSV_HEAD = '\ufeffРяд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\n'


def csv_file(path, rows):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(CSV_HEAD + ''.join('%d;%d;Товар %d;%s;0.000;1;1;1;1;0;0\n' % (r, r, r, price)
                                   for r, price in rows))


def module_cases(env, work):
    """The modules task by task on a register of their own."""
    sim = Simulator(work, 'single', ['--ecr', '1'])
    errors = Simulator(work, 'errors', ['--ecr', '1', '--error-record', '0:3'])
    try:
        line = dict(port=sim.link, ks740ctl=KS740CTL)
        five = os.path.join(work, 'five.csv')
        three = os.path.join(work, 'three.csv')
        csv_file(five, [(r, '9.00') for r in range(1, 6)])
        csv_file(three, [(r, '12.50') for r in range(1, 4)])
        # The register holds articles 1 to 5, written from another PC (nothing remembered here).
        subprocess.run([KS740CTL, '--port', sim.link, '--range', '1:5', 'write', 'articles', five],
                       env=dict(env, XDG_STATE_HOME=os.path.join(work, 'other-pc')), check=True,
                       capture_output=True)

        # A command line ks740ctl refuses, an empty port or register list: the task fails, nothing is sent.
        before = sim.sent()
        table = dict(line, table='articles', src=three, range='1:3', compare='read')
        for change, says in ((dict(range='abc'), '--range'), (dict(range='1:3 '), '--range'),
                             (dict(range='1:3,5'), '--range'), (dict(range='-1:3'), '--range'),
                             (dict(range='1:3@-5'), '--range'),
                             (dict(src='-three.csv'), '-three.csv'), (dict(table='-x'), '-x'),
                             (dict(port=''), 'port is empty'), (dict(ecr=[]), 'ecr is empty'),
                             (dict(ecr=[1, 1]), 'register 1 given twice')):
            code, result, shown = module_task(env, work, 'table', dict(table, **change))
            check(code != 0 and says in result.get('msg', '') and result.get('rc') == 2,
                  'table %s fails with ks740ctl\'s message, rc 2: %s rc=%r'
                  % (change, result.get('msg', shown), result.get('rc')))
        check(b'\nW' not in sim.sent()[len(before):], 'refused tasks: no write request on the line')

        # Rows not remembered are sent, empty ones within the range too: check
        # mode lists what the run then sends, and the register holds the file.
        task = dict(line, table='articles', src=three, range='1:5')
        code, checked, shown = module_task(env, work, 'table', task, '--check')
        check(code == 0 and checked['registers'][0]['records'] == [1, 2, 3, 4, 5],
              'check mode: records 1 to 5 would be sent: %s' % checked.get('registers', shown))
        code, first, shown = module_task(env, work, 'table', task)
        check(code == 0 and first['changed'] and first['registers'][0]['sent'] == [1, 2, 3, 4, 5],
              'the run sends what check mode listed: %s' % first.get('registers', shown))
        code, again, shown = module_task(env, work, 'table', task)
        check(code == 0 and not again['changed'] and again['registers'][0]['records'] == [],
              'the next run: nothing differs: %s' % again.get('registers', shown))
        held = subprocess.run([KS740CTL, '--port', sim.link, '--range', '1:5', 'diff', 'articles', three],
                              env=env, capture_output=True)
        check(held.returncode == 0, 'the register holds the file, rows 4 and 5 empty: %s' % held.stdout)

        # A record that cannot be read, with on_error=skip: the host fails, in check mode too.
        for options in (('--check',), ()):
            code, result, shown = module_task(env, work, 'table', dict(task, port=errors.link, compare='read',
                                                                       on_error='skip'), *options)
            check(code != 0 and 3 in result.get('registers', [{}])[0].get('failed', []),
                  'on_error=skip %s: record 3 not read fails the host: %s' % (options, result))

        # Passwords are not shown by --diff.
        operators = os.path.join(work, 'ops.opr')
        with open(operators, 'w', newline='') as f:
            f.write(''.join('%s;Name;1;\r\n' % ('918273' if r == 1 else r) for r in range(1, 21)))
        code, result, shown = module_task(env, work, 'table', dict(line, table='operators', src=operators),
                                          '--check', '--diff')
        check(code == 0 and '918273' not in shown and 'record 1 Пароль: (changed)' in shown,
              'check mode --diff does not show a password: ' + shown)

        # Backups: unchanged when no table changed; some tables into a whole
        # backup's folder refused; dest a file refused.
        dest = os.path.join(work, 'backup')
        code, first, shown = module_task(env, work, 'backup', dict(line, dest=dest))
        check(code == 0 and first['changed'] and all(os.stat(os.path.join(dest, n)).st_mode & 0o777 == 0o600
                                                     for n in os.listdir(dest)),
              'backup: files written, owner-only: %s' % first.get('files', shown))
        code, again, shown = module_task(env, work, 'backup', dict(line, dest=dest))
        check(code == 0 and not again['changed'], 'backup again: unchanged: %s' % again.get('files', shown))
        subprocess.run([KS740CTL, '--port', sim.link, '--range', '1:5', 'write', 'articles', five], env=env,
                       check=True, capture_output=True)
        code, some, shown = module_task(env, work, 'backup', dict(line, dest=dest, tables=['articles']))
        check(code != 0 and 'whole backup' in some.get('msg', ''), 'some tables into a whole backup: refused: %s'
              % some.get('msg', shown))
        restored = subprocess.run([KS740CTL, '--port', sim.link, '--cut', 'restore', dest], env=env,
                                  capture_output=True, text=True)
        check(restored.returncode == 0, 'the backup folder still restores: ' + restored.stderr)
        code, result, shown = module_task(env, work, 'backup', dict(line, dest=five))
        check(code != 0 and 'not a folder' in result.get('msg', ''), 'backup into a file: refused: %s'
              % result.get('msg', shown))
    finally:
        sim.stop()
        errors.stop()


def main():
    work = tempfile.mkdtemp(prefix='ks740-ansible-')
    sims = []
    try:
        # ks740ctl on the PATH, as the package installs it: the README's playbook names no other.
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(KS740CTL)) + os.pathsep + os.environ['PATH'],
                   HOME=os.path.join(work, 'home'), XDG_STATE_HOME=os.path.join(work, 'state'),
                   XDG_CONFIG_HOME=os.path.join(work, 'config'),
                   ANSIBLE_COLLECTIONS_PATH=os.path.join(work, 'collections'),
                   ANSIBLE_LOCAL_TEMP=os.path.join(work, 'ansible-tmp'),
                   ANSIBLE_REMOTE_TEMP=os.path.join(work, 'ansible-tmp'),
                   ANSIBLE_CALLBACKS_ENABLED='ansible.builtin.tree', ANSIBLE_NOCOLOR='1', ANSIBLE_CONFIG=os.path.join(work, 'none.cfg'),
                   LC_ALL='C.UTF-8')
        os.makedirs(env['HOME'])

        # The archive as ansible-galaxy builds it, installed as a user would.
        with open(os.path.join(COLLECTION, 'galaxy.yml')) as f:
            check(('version: %s.' % VERSION) in f.read(), 'galaxy.yml has the version ' + VERSION)
        built = subprocess.run(['ansible-galaxy', 'collection', 'build', COLLECTION, '--output-path', work],
                               env=env, capture_output=True, text=True)
        check(built.returncode == 0, 'ansible-galaxy collection build: ' + built.stdout + built.stderr)
        archives = [n for n in os.listdir(work) if n.startswith('ks740-register-') and n.endswith('.tar.gz')]
        check(len(archives) == 1, 'one archive: %s' % archives)
        installed = subprocess.run(['ansible-galaxy', 'collection', 'install', os.path.join(work, archives[0]),
                                    '-p', env['ANSIBLE_COLLECTIONS_PATH']], env=env, capture_output=True, text=True)
        check(installed.returncode == 0, 'ansible-galaxy collection install: ' + installed.stdout + installed.stderr)

        for module in MODULES:
            doc = subprocess.run(['ansible-doc', '--json', 'ks740.register.' + module], env=env,
                                 capture_output=True, text=True)
            ok = doc.returncode == 0
            if ok:
                entry = json.loads(doc.stdout)['ks740.register.' + module]
                ok = all(entry.get(part) for part in ('doc', 'examples', 'return'))
            check(ok, 'ansible-doc ks740.register.%s: documentation, examples, return values %s'
                  % (module, doc.stderr))
            if ok:
                # The shared line options as documented (the doc fragment)
                # and as the modules take them (the shared argument spec).
                documented = entry['doc']['options']
                for name, spec in line_arguments().items():
                    option = documented.get(name, {})
                    check(option.get('type') == spec['type'] and option.get('default') == spec.get('default'),
                          'ks740.register.%s documents %s as it takes it: %s' % (module, name, option))

        sims = [Simulator(work, 'shop1', ['--ecr', '1']), Simulator(work, 'shop2', ['--ecr', '1,2']),
                Simulator(work, 'shop3', ['--ecr', '1', '--silent'])]
        ecrs = {'shop1': [1], 'shop2': [1, 2], 'shop3': [1]}
        with open(os.path.join(work, 'inventory.yml'), 'w') as f:
            hosts = ''.join('        %s:\n          ks740_port: %s\n          ks740_ecr: %s\n' %
                            (name, sim.link, ecrs[name]) for name, sim in zip(ecrs, sims))
            f.write('all:\n  children:\n    shops:\n      vars:\n        ansible_connection: local\n'
                    '        ansible_python_interpreter: /usr/bin/python3\n      hosts:\n' + hosts)
        with open(os.path.join(work, 'prices.yml'), 'w') as f:
            f.write('''- hosts: shops
  gather_facts: false
  tasks:
    - name: Prices into every register
      ks740.register.table:
        port: "{{ ks740_port }}"
        ecr: "{{ ks740_ecr }}"
        table: articles
        range: "1:%d"
        src: "{{ playbook_dir }}/prices.csv"
        compare: "{{ compare | default('remembered') }}"
        ks740ctl: %s
''' % (ROWS, KS740CTL))

        def convert(prices, folder=work):
            articles_file(os.path.join(work, 'prices.art'), prices)
            subprocess.run([KS740CTL, 'convert', os.path.join(work, 'prices.art'), os.path.join(folder, 'prices.csv')],
                           env=env, check=True, capture_output=True)

        def playbook(*options, book=os.path.join(work, 'prices.yml'), on=env):
            """Exit code, and each host's result of the last task (the tree callback's files)."""
            tree = os.path.join(work, 'tree')
            shutil.rmtree(tree, ignore_errors=True)
            run = subprocess.run(['ansible-playbook', '-i', os.path.join(work, 'inventory.yml'), book] + list(options),
                                 env=dict(on, ANSIBLE_CALLBACK_TREE_DIR=tree),
                                 capture_output=True, text=True, timeout=300)
            results = {}
            for host in ecrs:
                with open(os.path.join(tree, host)) as f:
                    results[host] = json.load(f)
            return run.returncode, results, run.stdout + run.stderr

        def holds_file(sim, ecr):
            return subprocess.run([KS740CTL, '--port', sim.link, '--ecr', str(ecr), '--range', '1:%d' % ROWS,
                                   'diff', 'articles', os.path.join(work, 'prices.csv')],
                                  env=env, capture_output=True).returncode == 0

        def silent_host_failed_alone(code, shown, results, what):
            failed = dict(re.findall(r'^(shop\d)\s+: ok=\d+\s+changed=\d+\s+unreachable=\d+\s+failed=(\d+)',
                                     shown, re.M))
            check(code == 2 and failed == {'shop1': '0', 'shop2': '0', 'shop3': '1'},
                  what + ': shop3 fails alone: %s' % failed)
            msg = results['shop3'].get('msg', '')
            check('no register 1 answers' in msg and results['shop3'].get('rc') == 3,
                  what + ': shop3 says why, with the exit code: %r rc=%r' % (msg, results['shop3'].get('rc')))

        convert({})
        code, results, shown = playbook()
        check(code == 2, 'first run: ansible-playbook exits 2 (a host failed), got %d' % code)
        check(results['shop1']['changed'] and results['shop2']['changed'], 'first run: shop1 and shop2 changed')
        check(results['shop2']['sent'] == 2 * ROWS, 'first run: shop2 sent %d records' % results['shop2']['sent'])
        silent_host_failed_alone(code, shown, results, 'first run')
        check(holds_file(sims[0], 1) and holds_file(sims[1], 1) and holds_file(sims[1], 2),
              'first run: the registers hold the file')

        before = [sim.sent() for sim in sims[:2]]
        code, results, shown = playbook()
        check(not results['shop1']['changed'] and not results['shop2']['changed'], 'second run: nothing changed')
        check([sim.sent() for sim in sims[:2]] == before, 'second run: nothing on the lines')
        silent_host_failed_alone(code, shown, results, 'second run')

        convert(NEW_PRICES)
        code, results, shown = playbook('--check', '--diff')
        check(results['shop1']['changed'] and results['shop2']['changed'], 'check mode: changes reported')
        check(all('+register 2 record %d Цена: %s' % (r, price) in shown for r, price in NEW_PRICES.items())
              and '-register 2 record 30 Цена: 1.50' in shown, 'check mode --diff shows the new prices: ' + shown)
        check([sim.sent() for sim in sims[:2]] == before, 'check mode: nothing on the lines')

        code, results, shown = playbook('--check', '-e', 'compare=read')
        check(results['shop1']['changed'] and results['shop2']['changed'], 'check mode by a read: changes reported')
        check(all(b'\nW' not in sim.sent()[len(old):] for sim, old in zip(sims, before)),
              'check mode by a read: no write request on the lines')
        silent_host_failed_alone(code, shown, results, 'check mode by a read')

        code, results, shown = playbook()
        check(results['shop1']['sent'] == len(NEW_PRICES) and results['shop2']['sent'] == 2 * len(NEW_PRICES),
              'the next run sends the new prices only: %d and %d'
              % (results['shop1']['sent'], results['shop2']['sent']))
        check(results['shop2']['registers'][1]['sent'] == sorted(NEW_PRICES),
              'records sent to shop2 register 2: %s' % results['shop2']['registers'][1]['sent'])
        check(holds_file(sims[0], 1) and holds_file(sims[1], 2), 'the registers hold the new prices')
        check('[WARNING]: register' not in shown, 'a write that brought the registers into line leaves no '
              'warning of the comparison before it: ' + shown)

        # The README's prices.yml as written, on a PC new to it: nothing
        # remembered, no folder for the price list in the home folder.
        readme = os.path.join(work, 'readme')
        os.makedirs(readme)
        with open(os.path.join(readme, 'prices.yml'), 'w', encoding='utf-8') as f:
            f.write(readme_playbook())
        new_pc = dict(env, HOME=os.path.join(work, 'new-pc'), XDG_STATE_HOME=os.path.join(work, 'new-pc-state'))
        os.makedirs(new_pc['HOME'])
        staged = os.path.join(new_pc['HOME'], 'ks740', 'prices.csv')
        readme_run = dict(book=os.path.join(readme, 'prices.yml'), on=new_pc)
        convert(NEW_PRICES, readme)
        code, results, shown = playbook('--check', **readme_run)
        check(all(results[h]['changed'] and not results[h].get('failed') for h in ('shop1', 'shop2'))
              and os.path.exists(staged), 'README prices.yml, check mode on a new PC: the list staged, the shops '
              'would be written: %s %s' % ({h: results[h].get('msg') for h in ecrs}, shown))
        code, results, shown = playbook(**readme_run)
        check(code == 2 and results['shop1']['changed'] and results['shop2']['changed'],
              'README prices.yml: the run writes the registers: %s' % shown)
        convert({**NEW_PRICES, 7: '3.33'}, readme)
        before = [sim.sent() for sim in sims[:2]]
        code, results, shown = playbook('--check', '--diff', **readme_run)
        check(all('+register %d record 7 Цена: 3.33' % n in shown for n in (1, 2))
              and '-register 1 record 7 Цена: 1.50' in shown
              and [r['records'] for h in ('shop1', 'shop2') for r in results[h]['registers']] == [[7]] * 3,
              'README prices.yml --check --diff: this week\'s change, field by field: ' + shown)
        check([sim.sent() for sim in sims[:2]] == before, 'README prices.yml in check mode: nothing on the lines')

        # info with a scan: the registers found are facts; a silent line is a fact too.
        tree = os.path.join(work, 'info')
        scan = subprocess.run(['ansible', 'shop2,shop3', '-i', os.path.join(work, 'inventory.yml'),
                               '-m', 'ks740.register.info', '--tree', tree, '-a',
                               json.dumps({'port': '{{ ks740_port }}', 'scan': True, 'scan_speeds': [115200],
                                           'scan_ecr': [1, 2, 3], 'ks740ctl': KS740CTL})],
                              env=env, capture_output=True, text=True, timeout=300)
        facts = {}
        for host in ('shop2', 'shop3'):
            with open(os.path.join(tree, host)) as f:
                facts[host] = json.load(f).get('ansible_facts', {}).get('ks740', {}).get('scan', {})
        check(scan.returncode == 0 and facts['shop2'].get('found') == [{'speed': 115200, 'register': 1},
                                                                       {'speed': 115200, 'register': 2}]
              and facts['shop2'].get('ecr_lists') == [{'speed': 115200, 'ecr': '1,2'}],
              'info scan: shop2 finds registers 1 and 2: %s %s' % (facts['shop2'], scan.stdout + scan.stderr))
        check(facts['shop3'].get('outcome') == 'none' and facts['shop3'].get('found') == [],
              'info scan: nothing on shop3 is a fact: %s' % facts['shop3'])

        module_cases(env, work)
    finally:
        for sim in sims:
            sim.stop()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print('%d failures' % len(failures))
        sys.exit(1)
    print('playbook test passed')


main()
