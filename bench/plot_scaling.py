#!/usr/bin/python3
"""Draws the cost per distinct label and per expanded occurrence of each benchmark row
against the document size, from the JSON that quorinxde_bench writes."""

import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SIZES = ["small", "medium", "large"]


def rows(theBenchmarks, theIsTable=False):
    """{row: {size: benchmark}} for the rows over the synthetic documents, or with theIsTable
    for the rows that fill a document table, whose sizes are their numbers of entries."""
    aRows = {}
    for aBenchmark in theBenchmarks:
        aSize, aRow = aBenchmark["name"].split("/")[:2]
        if "ours_ns_per_label" in aBenchmark and aSize in SIZES and ("entries" in aBenchmark) == theIsTable:
            aRows.setdefault(aRow, {})[aSize] = aBenchmark
    return aRows


def plot_tables(theBenchmarks, thePng):
    """The export of a model that fills a document table against the tools' setters that
    search the table at every call, per entry against the number of entries."""
    aRows = rows(theBenchmarks, True)
    if not aRows:
        return
    aFigure, anAxis = plt.subplots(1, 1, figsize=(7, 4.5))
    for aRow, aBySize in sorted(aRows.items()):
        aSizes = [aSize for aSize in SIZES if aSize in aBySize]
        anEntries = [aBySize[s]["entries"] for s in aSizes]
        (aLine,) = anAxis.plot(anEntries, [aBySize[s]["export_ns_per_entry"] / 1000.0 for s in aSizes],
                               marker="o", label=aRow + ": export")
        anAxis.plot(anEntries, [aBySize[s]["tool_ns_per_entry"] / 1000.0 for s in aSizes],
                    linestyle="--", marker=".", color=aLine.get_color(), label=aRow + ": XCAFDoc setter by name or value")
    anAxis.set_xscale("log")
    anAxis.set_yscale("log")
    anAxis.set_xlabel("entries in the table")
    anAxis.set_ylabel("µs per entry")
    anAxis.grid(True, which="both", alpha=0.3)
    anAxis.legend(fontsize="small")
    aFigure.suptitle("Layer and colour tables: flat is linear, rising is quadratic")
    aFigure.tight_layout()
    aFigure.savefig(thePng, dpi=110)


def main(theJson, thePng, theTablesPng=None):
    with open(theJson) as aFile:
        aBenchmarks = json.load(aFile)["benchmarks"]
    if theTablesPng is not None:
        plot_tables(aBenchmarks, theTablesPng)
    aRows = rows(aBenchmarks)
    aFigure, anAxes = plt.subplots(1, 2, figsize=(12, 4.5))
    for aRow, aBySize in sorted(aRows.items()):
        aSizes = [aSize for aSize in SIZES if aSize in aBySize]
        for anAxis, aUnit in zip(anAxes, ["labels", "occurrences"]):
            aCounts = [aBySize[s][aUnit] for s in aSizes]
            (aLine,) = anAxis.plot(aCounts, [aBySize[s]["ours_ns"] / aBySize[s][aUnit] / 1000.0 for s in aSizes],
                                   marker="o", label=aRow)
            # The baseline of the row, dashed in the same colour: where both rise alike, the
            # document, not the library, is what stops scaling linearly.
            anAxis.plot(aCounts, [aBySize[s]["baseline_ns"] / aBySize[s][aUnit] / 1000.0 for s in aSizes],
                        linestyle="--", marker=".", color=aLine.get_color())
    anAxes[0].plot([], [], linestyle="--", marker=".", color="grey", label="the row's baseline")
    for anAxis, aWhat in zip(anAxes, ["distinct label", "expanded occurrence"]):
        anAxis.set_xscale("log")
        anAxis.set_yscale("log")
        anAxis.set_xlabel(aWhat + "s in the document")
        anAxis.set_ylabel("µs per " + aWhat)
        anAxis.grid(True, which="both", alpha=0.3)
    anAxes[0].legend(fontsize="small")
    aFigure.suptitle("QuorinXDE: cost per unit of document size (flat lines scale linearly)")
    aFigure.tight_layout()
    aFigure.savefig(thePng, dpi=110)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: plot_scaling.py BENCH_JSON OUT_PNG [OUT_TABLES_PNG]")
    main(*sys.argv[1:])
