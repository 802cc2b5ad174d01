#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the benchmark's documents into a folder: invoice.pdf, a typical
one-page A4 invoice (heading, address block, a ruled table of items,
totals, a red stamp), and grey.pdf, an A4 page covered in 50 % grey."""
import os
import sys


def pdf(content):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
        b"/Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def text(x, y, size, line):
    return b"BT /F1 %d Tf %d %d Td (%s) Tj ET\n" % (size, x, y, line.encode("latin-1"))


def invoice():
    c = b"0 0 0 rg\n"
    c += text(56, 780, 22, "INVOICE 2026-0412")
    for i, line in enumerate(["Quillory Office Supplies", "12 Harbour Road", "Port Ellen"]):
        c += text(56, 740 - 14 * i, 11, line)
    for i, line in enumerate(["Bill to: Marsh & Daughters Ltd", "4 Mill Lane", "Kelso"]):
        c += text(340, 740 - 14 * i, 11, line)
    top = 640
    c += b"0.8 w 56 %d m 539 %d l S\n" % (top + 14, top + 14)
    c += text(56, top, 10, "Item") + text(330, top, 10, "Qty") + text(400, top, 10, "Price") + text(480, top, 10, "Amount")
    for row in range(14):
        y = top - 22 - 18 * row
        c += text(56, y, 10, "Continuous form, 2-part, item %02d" % (row + 1))
        c += text(330, y, 10, "%d" % (row % 5 + 1)) + text(400, y, 10, "12.50")
        c += text(480, y, 10, "%.2f" % ((row % 5 + 1) * 12.5))
        c += b"0.3 w 56 %d m 539 %d l S\n" % (y - 5, y - 5)
    c += text(400, 330, 12, "Total") + text(480, 330, 12, "562.50")
    c += b"1 0 0 rg 1 0 0 RG 2 w 380 250 150 40 re S\n" + text(405, 262, 18, "PAID")
    c += b"0 0 0 rg\n" + text(56, 80, 8, "Payable within 30 days. Thank you for your order.")
    return c


def grey():
    return b"0.5 g 0 0 595 842 re f\n"


def main():
    folder = sys.argv[1]
    for name, content in (("invoice", invoice()), ("grey", grey())):
        with open(os.path.join(folder, name + ".pdf"), "wb") as f:
            f.write(pdf(content))


if __name__ == "__main__":
    main()
