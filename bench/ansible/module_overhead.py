#!/usr/bin/python3
"""The ks740.register.table module's own cost per host: what a run of the
module takes beyond the ks740ctl run it makes (Python and Ansible's module
code starting, the arguments and the report as JSON). Run on demand, once:

  bench/ansible/module_overhead.py build/cli/ks740ctl build/sim/ks740sim ansible

Against ks740sim (no pacing), with 30 articles already remembered, so the
module runs `ks740ctl diff --remembered` and sends nothing (the second run of
a playbook). Prints the median of RUNS runs of ks740ctl alone, of the module
started as Ansible starts it on a host (python3 with its arguments as JSON),
and their difference. Not a pass/fail test: this machine is shared.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 7


def timed(command, env):
    start = time.monotonic()
    done = subprocess.run(command, env=env, capture_output=True, text=True)
    return time.monotonic() - start, done


def main():
    ks740ctl, ks740sim, collection = (os.path.abspath(a) for a in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix='ks740-overhead-')
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(work, 'state'), LC_ALL='C.UTF-8',
               PYTHONPATH=os.path.join(work, 'collections'))
    # The collection where `import ansible_collections.ks740.register` finds it.
    os.makedirs(os.path.join(work, 'collections', 'ansible_collections', 'ks740'))
    os.symlink(collection, os.path.join(work, 'collections', 'ansible_collections', 'ks740', 'register'))
    link = os.path.join(work, 'line')
    sim = subprocess.Popen([ks740sim, '--link', link], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not os.path.exists(link):
            time.sleep(0.05)
        prices = os.path.join(work, 'prices.art')
        with open(prices, 'wb') as f:
            for r in range(1, 10001):
                f.write((('%d;Item %d;1.50;1.000;1;1;1;1;0;%d;' % (r, r, 4820000000000 + r)) if r <= 30
                         else ';' * 10).encode('ascii') + b'\r\n')
        line = ['--port', link, '--baud', '115200', '--ecr', '1']
        subprocess.run([ks740ctl] + line + ['--range', '1:30', 'write', 'articles', prices], env=env, check=True,
                       capture_output=True)

        alone = [timed([ks740ctl, '--json', '--quiet'] + line + ['--on-error=abort', '--range', '1:30', 'diff',
                                                                   '--remembered', 'articles', prices], env)[0]
                 for _ in range(RUNS)]
        arguments = os.path.join(work, 'args.json')
        with open(arguments, 'w') as f:
            json.dump({'ANSIBLE_MODULE_ARGS': {'port': link, 'baud': 115200, 'ecr': [1], 'table': 'articles',
                                               'range': '1:30', 'src': prices, 'ks740ctl': ks740ctl,
                                               '_ansible_tmpdir': work}}, f)
        module = os.path.join(collection, 'plugins', 'modules', 'table.py')
        runs = []
        for _ in range(RUNS):
            seconds, done = timed(['/usr/bin/python3', module, arguments], env)
            report = json.loads(done.stdout)
            if report.get('failed') or report.get('changed'):
                sys.exit('the module did not run as expected: %s' % done.stdout)
            runs.append(seconds)
        # Of that, what every Ansible module in Python pays: its start and
        # Ansible's module code.
        imports = [timed(['/usr/bin/python3', '-c', 'import ansible.module_utils.basic'], env)[0]
                   for _ in range(RUNS)]
        load = os.getloadavg()
        print('load average %.2f %.2f %.2f' % load)
        print('ks740ctl diff --remembered alone: median %.3f s' % statistics.median(alone))
        print('ks740.register.table on a host:   median %.3f s' % statistics.median(runs))
        print('the module\'s own overhead:        %.3f s per host'
              % (statistics.median(runs) - statistics.median(alone)))
        print('  of which python3 and Ansible\'s module code start: %.3f s' % statistics.median(imports))
    finally:
        sim.terminate()
        sim.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
