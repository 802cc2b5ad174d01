#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: printer_settings
short_description: Set the internal settings of a Quillory printer
version_added: "0.1.0"
description:
  - Brings a printer attached to the managed host to the wanted settings,
    through C(printer-settings-cli) on that host.
  - Give the settings as a map of item names to values (I(settings)), or a
    backup file made by C(printer-settings-cli backup) (I(backup)).
  - Every value is checked against the printer's scheme and the values it
    holds before anything is sent; only values that differ are written,
    one stream per page, each page confirmed by reading it back. A printer
    that already holds the values is left alone (C(changed=false)).
  - The printer must be ready (on line, not busy) and no other program may
    be writing to it; a print job waiting in its queue refuses the task
    unless I(force) is set.
  - Check mode runs all of these checks and reports what would change
    without sending anything. Diff mode shows each changed item before and
    after.
  - When the printer stops answering mid-way the task fails with the CLI's
    message, and I(report) tells which items were written, which are
    unknown and which were not sent.
options:
  queue:
    description: The printer's CUPS queue on the managed host.
    type: str
    required: true
  settings:
    description:
      - Item name to value, with the names backups use (for example
        C(PrintSpeed), C(BaudRate)). A value is a number or one of the
        item's titles.
      - Mutually exclusive with I(backup).
    type: dict
  page:
    description:
      - The page of the items of I(settings), when a name is on more than
        one page (100 base, 0 advanced, 128 to 191 groups).
    type: int
  backup:
    description:
      - A backup file (JSON, from C(printer-settings-cli backup)) on the
        managed host, restored whole. A backup of another model is refused
        unless I(force).
      - Mutually exclusive with I(settings).
    type: path
  force:
    description:
      - Write although a print job waits in the printer's queue; restore a
        backup of another model (items its scheme lacks are skipped).
    type: bool
    default: false
  cli:
    description: The C(printer-settings-cli) program to run.
    type: str
    default: printer-settings-cli
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
author:
  - Printer Settings developers
'''

EXAMPLES = r'''
- name: Office invoice printers print quietly at 9600 baud
  quillory.printer_settings.printer_settings:
    queue: invoices
    settings:
      PrintSpeed: Quiet
      # The scheme's value for 9600 baud (RV-218: 0=1200 ... 2=4800, 3=9600);
      # see printer-settings-cli scheme QUEUE for the printer's own list.
      BaudRate: 3

- name: A replacement printer gets the settings of the old one
  quillory.printer_settings.printer_settings:
    queue: invoices
    backup: /etc/printer-settings/invoices.json
'''

RETURN = r'''
changed:
  description: An item was written (or, in check mode, would be).
  type: bool
  returned: always
report:
  description:
    - "The CLI's JSON report (C(printer-settings-cli set|restore --json)):
      C(result) (written, checked, nothing-written, incomplete, stopped,
      refused), C(summary) (counts per status) and C(items), one per item
      with C(page), C(index), C(name), C(get), C(status) (changed,
      unchanged, failed, skipped, unknown, not-sent, would-change),
      C(wanted), C(before), C(after) (each C({value, title}) or null) and
      C(reason)."
  type: dict
  returned: when the CLI got as far as checking the items
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quillory.printer_settings.plugins.module_utils.printer_settings_cli import (
    EXIT_OK, fail, may_have_written, run_json)

CHANGING = ('changed', 'would-change', 'unknown')


def value_text(value):
    if not value:
        return 'not reported'
    return '%s (%s)' % (value.get('title'), value.get('value'))


def diff_of(document):
    before = []
    after = []
    for item in document.get('items', []):
        if item.get('status') not in CHANGING:
            continue
        label = '%s:%s' % (item.get('page'), item.get('name'))
        before.append('%s: %s\n' % (label, value_text(item.get('before'))))
        after.append('%s: %s\n' % (label, value_text(item.get('wanted'))))
    return {'before': ''.join(before), 'after': ''.join(after)}


def arguments_of(module):
    params = module.params
    options = ['--json']
    if module.check_mode:
        options.append('--dry-run')
    if params['force']:
        options.append('--force')
    if params['backup'] is not None:
        return ['restore'] + options + ['--', params['queue'], params['backup']]
    if params['page'] is not None:
        options.append('--page=%d' % params['page'])
    words = ['%s=%s' % (name, value) for name, value in sorted(params['settings'].items())]
    return ['set'] + options + ['--', params['queue']] + words


def main():
    module = AnsibleModule(
        argument_spec=dict(
            queue=dict(type='str', required=True),
            settings=dict(type='dict'),
            page=dict(type='int'),
            backup=dict(type='path'),
            force=dict(type='bool', default=False),
            cli=dict(type='str', default='printer-settings-cli'),
        ),
        mutually_exclusive=[('settings', 'backup')],
        required_one_of=[('settings', 'backup')],
        supports_check_mode=True,
    )
    if module.params['settings'] is not None and not module.params['settings']:
        module.fail_json(msg='settings is empty: name at least one item')
    rc, document, stderr = run_json(module, arguments_of(module))
    if rc != EXIT_OK:
        fail(module, module.params['queue'], rc, document, stderr,
             changed=not module.check_mode and may_have_written(rc, document))
    result = dict(changed=bool(document and document.get('changed')), report=document)
    if module._diff and document:
        result['diff'] = diff_of(document)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
