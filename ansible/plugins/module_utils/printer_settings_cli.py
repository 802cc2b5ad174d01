# -*- coding: utf-8 -*-
# Running printer-settings-cli --json for the modules of this collection.
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json

# Exit codes of printer-settings-cli (see its manual page).
EXIT_OK = 0
EXIT_FAILED = 1
EXIT_USAGE = 2
EXIT_INCOMPLETE = 3
# Stopped by SIGHUP, SIGINT or SIGTERM after the page under way.
EXIT_SIGNALLED = (129, 130, 143)


def may_have_written(rc, document):
    """Whether the printer was (or may have been) written: the report says
    an item changed, or the CLI says the run is incomplete or was stopped
    after it began writing."""
    if document and document.get('changed'):
        return True
    return rc == EXIT_INCOMPLETE or (rc in EXIT_SIGNALLED and document is not None)


def run_json(module, arguments):
    """Runs the CLI with `arguments` (a list, never through a shell).

    Returns (rc, document, stderr); document is None when the CLI printed
    no JSON (a refusal before it had anything to report).
    """
    cli = module.get_bin_path(module.params['cli'], required=True)
    rc, out, err = module.run_command([cli] + arguments, check_rc=False,
                                      environ_update={'LC_ALL': 'C.UTF-8'})
    document = None
    if out.strip():
        try:
            document = json.loads(out)
        except ValueError:
            module.fail_json(msg='printer-settings-cli printed no JSON', rc=rc,
                             stdout=out, stderr=err)
    return rc, document, err.strip()


def fail(module, what, rc, document, stderr, changed=False):
    """Fails the task with the CLI's own message and what it reported;
    `changed` when the printer may have been written all the same, so that
    the recap and audit callbacks see a modified printer."""
    message = stderr or '%s: printer-settings-cli exited %d' % (what, rc)
    module.fail_json(msg=message, rc=rc, report=document, changed=changed)
