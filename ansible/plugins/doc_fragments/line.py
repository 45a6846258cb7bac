# -*- coding: utf-8 -*-
# The options every module of this collection takes for the register line
# (the argument spec is LINE_ARGUMENTS in module_utils/ks740ctl.py), and what
# each needs on the managed host.

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):

    DOCUMENTATION = r'''
requirements:
  - C(ks740ctl) on the managed host (package C(ks740cfg)), and access to the serial port (group C(dialout)).
options:
  port:
    description:
      - Serial port, C(COM1) to C(COM9) (the port list of C(ks740ctl)) or a device path such as
        C(/dev/serial/by-id/usb-...).
    type: str
    default: COM1
  baud:
    description: Line speed in bit/s, as set in the register.
    type: int
    default: 19200
  ecr:
    description:
      - Register number, or a list of them for several registers on one line, each number once.
      - An empty I(port), or a register outside 1 to 99 or given twice, fails the host with C(rc) 2, as
        C(ks740ctl) refuses a command line, before anything is run.
    type: list
    elements: int
    default: [1]
  ks740ctl:
    description: The C(ks740ctl) program to run.
    type: path
    default: ks740ctl
'''
