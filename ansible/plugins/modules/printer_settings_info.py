#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: printer_settings_info
short_description: Read the settings and counters of a Quillory printer
version_added: "0.1.0"
description:
  - Reads every value of the printer's base, advanced and group pages, and
    for ink-jet printers the ink left and the page counts, through
    C(printer-settings-cli) on the managed host. Nothing is written.
  - Returns them as the fact C(printer_settings), keyed by queue.
options:
  queue:
    description: The printer's CUPS queue on the managed host.
    type: str
    required: true
  counters:
    description:
      - Read the ink and page counters as well (ink-jet printers; impact
        printers have none, set C(false) for them).
    type: bool
    default: true
  cli:
    description: The C(printer-settings-cli) program to run.
    type: str
    default: printer-settings-cli
attributes:
  check_mode:
    support: full
author:
  - Printer Settings developers
'''

EXAMPLES = r'''
- name: What the invoice printer holds
  quillory.printer_settings.printer_settings_info:
    queue: invoices
    counters: false

- ansible.builtin.debug:
    var: ansible_facts.printer_settings.invoices.values.PrintSpeed.title
'''

RETURN = r'''
ansible_facts:
  description: The fact C(printer_settings).
  returned: always
  type: complex
  contains:
    printer_settings:
      description:
        - "Queue name to C(model) (C(PrinterName), C(SettingCommand)),
          C(values) (item name to C(page), C(value), C(title); items the
          printer did not report have C(value) null), C(counters) (as
          C(printer-settings-cli counters --json) prints them: C(black-ink),
          C(red-ink), C(black-pages), C(red-pages), C(total-pages); empty
          when not read) and C(backup) (the whole backup document)."
      type: dict
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quillory.printer_settings.plugins.module_utils.printer_settings_cli import (
    EXIT_INCOMPLETE, EXIT_OK, fail, run_json)


def values_of(backup):
    values = {}
    for page in backup.get('pages', []):
        for item in page.get('items', []):
            values[item['Name']] = dict(page=page['page'], get=item['GetInstruction'],
                                        value=item.get('value'), title=item.get('title'))
    return values


def main():
    module = AnsibleModule(
        argument_spec=dict(
            queue=dict(type='str', required=True),
            counters=dict(type='bool', default=True),
            cli=dict(type='str', default='printer-settings-cli'),
        ),
        supports_check_mode=True,
    )
    queue = module.params['queue']
    rc, backup, stderr = run_json(module, ['backup', '-o', '-', '--', queue])
    if rc == EXIT_INCOMPLETE and backup:
        module.warn(stderr)
    elif rc != EXIT_OK or not backup:
        fail(module, queue, rc, backup, stderr)
    counters = {}
    if module.params['counters']:
        rc, counters, stderr = run_json(module, ['counters', '--json', '--', queue])
        if rc != EXIT_OK:
            fail(module, queue, rc, counters, stderr)
    facts = {queue: dict(model=backup.get('model'), values=values_of(backup),
                         counters=counters or {}, backup=backup)}
    module.exit_json(changed=False, ansible_facts=dict(printer_settings=facts))


if __name__ == '__main__':
    main()
