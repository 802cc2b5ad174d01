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


def fail(module, what, rc, document, stderr):
    """Fails the task with the CLI's own message and what it reported."""
    message = stderr or '%s: printer-settings-cli exited %d' % (what, rc)
    module.fail_json(msg=message, rc=rc, report=document)
