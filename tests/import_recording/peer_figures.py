#!/usr/bin/env python3
"""Figures of another system's ASCII export, computed from the file alone, printed as JSON.

peak: the largest value; loaded and cells: how many and which ([row, column] numbers from 1) cells of the
per-cell maximum picture keep a value on a byte scale whose 255 is the peak (v / (peak / 255) > 0.5); rows: the row forces a platform list prints
([picture, row number, N]).  Values are in the file's own unit.
"""
import json
import sys


def platform_list(path):
    pictures, rows, picture = [], [], 0
    columns = []
    for line in open(path, encoding="latin-1"):
        if "Pict-No." in line:
            picture += 1
            pictures.append({})
            columns = []
            continue
        fields = line.strip("\r\n").split("\t")
        if picture == 0 or len(fields) < 2:
            continue
        if fields[-1].strip() == "Force" and not columns:
            columns = [int(c) for c in fields[1:-1]]
            continue
        if fields[0].strip().isdigit() and columns:
            r = int(fields[0])
            for c, v in zip(columns, fields[1:-1]):
                pictures[-1][(r, c)] = float(v)
            rows.append([picture, r, float(fields[-1])])
    return pictures, rows


def sensor_movie(path):
    pictures, current, data = [], None, False
    for line in open(path, encoding="latin-1"):
        line = line.strip()
        if line.startswith("ASCII_DATA"):
            data = True
            continue
        if not data or not line:
            continue
        if line.startswith("Frame"):
            current = {}
            pictures.append(current)
            row = 0
            continue
        if current is None or line.startswith("@@"):
            continue
        row += 1
        for c, v in enumerate(line.split(","), 1):
            v = v.strip()
            if v and v != "B":
                current[(row, c)] = float(v)
    return pictures, []


def main(path):
    pictures, rows = platform_list(path) if path.endswith(".lst") else sensor_movie(path)
    peak = max((v for p in pictures for v in p.values()), default=0.0)
    maximum = {}
    for p in pictures:
        for k, v in p.items():
            maximum[k] = max(maximum.get(k, 0.0), v)
    cells = sorted(k for k, v in maximum.items() if peak > 0 and v * 255.0 / peak > 0.5)
    print(json.dumps({"pictures": len(pictures), "peak": peak, "loaded": len(cells), "cells": cells, "rows": rows}))


main(sys.argv[1])
