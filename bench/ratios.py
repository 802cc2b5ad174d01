#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Measures and prints the ratios of bench/run (called by it, in its
environment: private CUPS server, emulated queues BenchRV218 and BenchWide).
   ratios.py BIN_DIR REPEAT"""
import json
import os
import re
import statistics
import subprocess
import sys
import time


def decode(data):
    if data.startswith(b'\xff\xfe'):
        return data.decode('utf-16')
    return data.decode('cp1252', 'replace')


BIN, REPEAT = sys.argv[1], int(sys.argv[2])
LOAD_BEFORE = os.getloadavg()
DRIVERS = os.environ['PRINTER_SETTINGS_DRIVER_DIR']


def run_ms(cmd, expect_ok=True):
    t0 = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    ms = (time.perf_counter() - t0) * 1000
    if expect_ok and r.returncode != 0:
        sys.exit('bench/run: %s failed (%d): %s' % (' '.join(cmd), r.returncode, r.stderr.decode()[-400:]))
    return ms


def median_ms(cmd):
    run_ms(cmd)  # warm the caches
    return statistics.median(run_ms(cmd) for _ in range(REPEAT))


def paired_medians(yardstick, ours, repeat=REPEAT):
    """Medians of both commands, run in turn (yardstick, ours, yardstick, ...)
    so that a change in the machine's load between runs touches both alike."""
    run_ms(yardstick)
    run_ms(ours)
    times = ([], [])
    for _ in range(repeat):
        times[0].append(run_ms(yardstick))
        times[1].append(run_ms(ours))
    return statistics.median(times[0]), statistics.median(times[1])


def peak_rss_mb(cmd):
    probe = ('import resource,subprocess,sys;'
             'r=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL);'
             'print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)')
    code, kib = subprocess.run([sys.executable, '-c', probe] + cmd, capture_output=True,
                               text=True).stdout.split()
    if code != '0':
        sys.exit('bench/run: %s failed (%s)' % (' '.join(cmd), code))
    return int(kib) / 1024


def page_frame_hex(scheme):
    text = decode(open(scheme, 'rb').read())
    sections, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith('['):
            current = sections.setdefault(line.strip('[]').lower(), {})
        elif '=' in line and current is not None:
            k, v = line.split('=', 1)
            current.setdefault(k.strip().lower(), v.strip())
    g = sections['globalsettings']
    count = int(sections['basesection']['itemcount'])
    ids = [sections['baseitem%02d' % n]['getinstruction'] for n in range(1, count + 1)]
    hex_text = g.get('getinstructionclass', '1B 1D 1E 05 03') + ' %02x ' % count + ' '.join(ids) \
        + ' ' + g.get('instructiontail', '1B 1D 1F')
    return hex_text.replace(' ', ''), int(g.get('sleepbeforeread', '30'))


def google_bench(binary, pattern):
    out = subprocess.run([os.path.join(BIN, binary), '--benchmark_filter=' + pattern,
                          '--benchmark_repetitions=3', '--benchmark_report_aggregates_only=true',
                          '--benchmark_format=json'], capture_output=True, text=True, check=True).stdout
    results = {}
    for b in json.loads(out)['benchmarks']:
        if b.get('aggregate_name') == 'median':
            results[b['run_name']] = b
    return results


def ms_of(b):
    scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1000.0}[b['time_unit']]
    return b['real_time'] * scale


def build_type():
    cache = os.path.join(BIN, '..', 'CMakeCache.txt')
    for line in open(cache):
        if line.startswith('CMAKE_BUILD_TYPE:'):
            return line.split('=', 1)[1].strip()
    return '?'


rows = []
# Exchange overhead: the program's exchange (worker thread, wait, read
# statistics written) against the bare port-library round trip.
ex = google_bench('bench_usb_exchange', 'BM_PortLibraryExchange|BM_TRWPrinterExchange/sleep_ms:0/stats:1')
bare = ms_of(next(v for k, v in ex.items() if k.startswith('BM_PortLibraryExchange')))
ours = ms_of(next(v for k, v in ex.items() if k.startswith('BM_TRWPrinterExchange')))
rows.append(('exchange overhead (stats on)', '%.2f ms' % (ours - bare), 'bare round trip %.2f ms' % bare,
             '%.2f ms beyond' % (ours - bare), '<= 1 ms'))

# A start takes some 12 ms, so the pair runs four times as often.
core, cli = paired_medians([os.path.join(BIN, 'bench-bare-core')],
                           [os.path.join(BIN, 'printer-settings-cli'), 'message', 'HintTitle'], 4 * REPEAT)
rows.append(('CLI start (message)', '%.1f ms' % cli, 'bare QCoreApplication %.1f ms' % core,
             '%.2fx' % (cli / core), '<= 1.2x'))

frame, sleep_ms = page_frame_hex(os.path.join(DRIVERS, '3', 'RV-218_Settings.Dat'))
gui_ex, mode101 = paired_medians([os.path.join(BIN, 'bench-bare-start'), 'gui-exchange', frame, str(sleep_ms)],
                                 [os.path.join(BIN, 'printer-settings'), 'BenchRV218', '101'])
rows.append(('run mode 101 (RV-218)', '%.1f ms' % mode101, 'QApplication + page exchange %.1f ms' % gui_ex,
             '%.2fx' % (mode101 / gui_ex), '<= 1.3x'))

gui, main_view = paired_medians([os.path.join(BIN, 'bench-bare-start'), 'gui'],
                                [os.path.join(BIN, 'bench-main-view'), 'BenchRV218'])
rows.append(('main view first paint (RV-218)', '%.1f ms' % main_view, 'bare Qt window painted %.1f ms' % gui,
             '%.2fx' % (main_view / gui), ''))

load = google_bench('bench_scheme_load', 'BM_LoadSyntheticScheme/255|BM_ReadSyntheticScheme')
load_mb = next(v for k, v in load.items() if k.startswith('BM_LoadSyntheticScheme'))['bytes_per_second'] / 1e6
read_mb = next(v for k, v in load.items() if k.startswith('BM_ReadSyntheticScheme'))['bytes_per_second'] / 1e6
rows.append(('scheme load (6 x 255 items)', '%.0f MB/s' % load_mb, 'reading the file %.0f MB/s' % read_mb,
             '%.3fx' % (load_mb / read_mb), '>= 50 MB/s'))

rss = peak_rss_mb([os.path.join(BIN, 'printer-settings'), 'BenchRV218', '101'])
bare_rss = peak_rss_mb([os.path.join(BIN, 'bench-bare-start'), 'gui'])
rows.append(('run mode 101 peak RSS (RV-218)', '%.0f MB' % rss, 'bare Qt window %.0f MB' % bare_rss,
             '%.2fx' % (rss / bare_rss), ''))
view_rss = peak_rss_mb([os.path.join(BIN, 'bench-main-view'), 'BenchRV218'])
rows.append(('main view peak RSS (RV-218)', '%.0f MB' % view_rss, 'bare Qt window %.0f MB' % bare_rss,
             '%.2fx' % (view_rss / bare_rss), ''))
wide_ms = median_ms([os.path.join(BIN, 'printer-settings'), 'BenchWide', '101'])
wide_rss = peak_rss_mb([os.path.join(BIN, 'printer-settings'), 'BenchWide', '101'])
rows.append(('run mode 101, 255 x 65,536 values', '%.0f ms, %.0f MB' % (wide_ms, wide_rss), '', '',
             '< 500 ms, < 100 MB'))

print('%s, %s build, %d cores, load average %.1f before / %.1f after, medians of %d runs' % (
    time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime()), build_type(), os.cpu_count(), LOAD_BEFORE[0],
    os.getloadavg()[0], REPEAT))
widths = [max(len(r[i]) for r in rows + [('what', 'ours', 'yardstick', 'ratio', 'target')]) for i in range(5)]
for r in [('what', 'ours', 'yardstick', 'ratio', 'target')] + rows:
    print('  '.join(c.ljust(w) for c, w in zip(r, widths)))
