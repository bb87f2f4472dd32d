#!/usr/bin/python3
"""Draws the balancing report: one self-contained HTML page from the document of
`tennis balance --json`. Usage: balance_report.py FIGURES.json REPORT.html [--png PLOT NAME]"""
import html
import io
import json
import sys

import matplotlib

matplotlib.use("Agg")
matplotlib.rcParams["svg.hashsalt"] = "tennis-balance"  # the same document draws the same page
matplotlib.rcParams["svg.fonttype"] = "path"             # no fonts needed where it is opened
import matplotlib.pyplot as plt  # noqa: E402


def fail(message):
    print(f"balance_report: {message}", file=sys.stderr)
    sys.exit(1)


def median(spread):
    return None if spread is None else spread["median"]


def by_skill(groups):
    skills = {}
    for g in groups:
        skills.setdefault(g["skill"], []).append(g)
    return skills


def svg(figure):
    out = io.StringIO()
    figure.savefig(out, format="svg", bbox_inches="tight", metadata={"Date": None})
    plt.close(figure)
    text = out.getvalue()
    return text[text.index("<svg"):]


def win_share(groups):
    figure, axes = plt.subplots(figsize=(6, 3.6))
    for skill, gs in sorted(by_skill(groups).items()):
        gs = [g for g in gs if g["matchShare"]]
        if not gs:
            continue
        levels = [g["level"] for g in gs]
        axes.plot(levels, [g["matchShare"]["median"] for g in gs], marker="o", label=f"skill {skill:g}")
        axes.fill_between(levels, [g["matchShare"]["p10"] for g in gs], [g["matchShare"]["p90"] for g in gs], alpha=0.15)
    axes.set_xlabel("tournament level")
    axes.set_ylabel("share of matches won")
    axes.set_ylim(0, 1)
    axes.grid(alpha=0.3)
    axes.legend()
    axes.set_title("Matches won against level (median, 10th to 90th percentile)")
    return figure


def distribution(groups, key, label, title):
    figure, axes = plt.subplots(figsize=(6, 3.6))
    for skill, gs in sorted(by_skill(groups).items()):
        values = [v for g in gs for v in g["samples"][key]]
        if values:
            axes.hist(values, bins=30, histtype="step", linewidth=1.5, label=f"skill {skill:g}")
    axes.set_xlabel(label)
    axes.set_ylabel("matches")
    axes.grid(alpha=0.3)
    axes.legend()
    axes.set_title(title)
    return figure


def diamond_curve(groups, costs):
    figure, axes = plt.subplots(figsize=(6, 3.6))
    for skill, gs in sorted(by_skill(groups).items()):
        # Levels pooled by their median curve: the first level's group stands for the skill.
        curve = [c for c in gs[0]["diamondCurve"] if c]
        if not curve:
            continue
        x = list(range(1, len(curve) + 1))
        axes.plot(x, [c["median"] for c in curve], label=f"skill {skill:g}, level {gs[0]['level']}")
        axes.fill_between(x, [c["p10"] for c in curve], [c["p90"] for c in curve], alpha=0.15)
    for cost in costs:
        axes.axhline(cost["diamonds"], color="grey", linewidth=0.8, linestyle="--")
        axes.annotate(cost["name"], (1, cost["diamonds"]), fontsize=7, color="grey")
    axes.set_xlabel("matches played")
    axes.set_ylabel("diamonds earned")
    axes.grid(alpha=0.3)
    axes.legend()
    axes.set_title("Diamonds earned against the costs (dashed)")
    return figure


def fmt(spread, digits=2):
    if spread is None:
        return "–"
    return (f"{spread['median']:.{digits}f} <small>({spread['p10']:.{digits}f}–"
            f"{spread['p90']:.{digits}f})</small>")


def table(groups):
    head = ["skill", "level", "careers", "points won", "matches won", "match s", "strokes / rally",
            "fire balls", "power-ups", "diamonds / match", "tournaments won"]
    rows = []
    for g in groups:
        cells = [f"{g['skill']:g}", str(g["level"]), str(g["careers"]), fmt(g["pointShare"]), fmt(g["matchShare"]),
                 fmt(g["matchSeconds"], 0), fmt(g["strokesPerRally"]), fmt(g["fireBallsPerMatch"], 1),
                 fmt(g["powerUpsPerMatch"], 1), fmt(g["diamondsPerMatch"]["total"], 1), fmt(g["tournamentsWon"], 1)]
        rows.append("<tr>" + "".join(f"<td>{c}</td>" for c in cells) + "</tr>")
    return ("<table><tr>" + "".join(f"<th>{html.escape(h)}</th>" for h in head) + "</tr>" + "".join(rows)
            + "</table>")


def affordable_table(groups, costs):
    if not costs:
        return "<p>No costs to save for in this build.</p>"
    head = "<tr><th>skill</th><th>level</th>" + "".join(
        f"<th>{html.escape(c['name'])} ({c['diamonds']})</th>" for c in costs) + "</tr>"
    rows = []
    for g in groups:
        cells = [f"{g['skill']:g}", str(g["level"])]
        for a in g["matchesUntilAffordable"]:
            never = f" <small>never: {a['neverAffordable']}</small>" if a["neverAffordable"] else ""
            cells.append(fmt(a["matches"], 0) + never)
        rows.append("<tr>" + "".join(f"<td>{c}</td>" for c in cells) + "</tr>")
    return "<table>" + head + "".join(rows) + "</table>"


PLOTS = {
    "win-share": lambda d: win_share(d["groups"]),
    "match-length": lambda d: distribution(d["groups"], "matchSeconds", "match length (game seconds)",
                                           "Match length"),
    "rally-length": lambda d: distribution(d["groups"], "strokesPerRally", "strokes per rally (match mean)",
                                           "Rally length"),
    "diamonds": lambda d: diamond_curve(d["groups"], d.get("costs", [])),
}


def page(doc):
    failed = doc.get("careersFailed", [])
    failures = "".join(f"<li>career {f['career']} (seed {f['seed']}): {html.escape(f['failure'])}</li>" for f in failed)
    plots = "".join(f"<figure>{svg(draw(doc))}</figure>" for draw in PLOTS.values())
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Tennis balance, seed {doc['seed']}</title>
<style>body{{font-family:sans-serif;margin:2em;max-width:1100px}}table{{border-collapse:collapse;margin:1em 0}}
td,th{{border:1px solid #ccc;padding:3px 8px;text-align:right}}small{{color:#777}}figure{{display:inline-block;margin:0.5em}}
</style></head><body>
<h1>Tennis balance</h1>
<p>Seed {doc['seed']}; {doc['careersPerGroup']} careers of {doc['matches']} matches per skill and level;
{doc['careersFinished']} careers finished, {len(failed)} failed, {doc.get('careersNotRun', 0)} not played.
Each cell: median <small>(10th–90th percentile)</small>.</p>
{('<ul>' + failures + '</ul>') if failures else ''}
<h2>Per skill and level</h2>{table(doc['groups'])}
<h2>Matches until affordable</h2>{affordable_table(doc['groups'], doc.get('costs', []))}
<h2>Plots</h2>{plots}
</body></html>
"""


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--png"):
        fail("usage: balance_report.py FIGURES.json REPORT.html [--png PLOT]")
    try:
        with open(argv[1], encoding="utf-8") as f:
            doc = json.load(f)
        if len(argv) == 5:
            if argv[4] not in PLOTS:
                fail(f"no plot '{argv[4]}' (one of {', '.join(PLOTS)})")
            PLOTS[argv[4]](doc).savefig(argv[2], dpi=80, bbox_inches="tight")
            return
        text = page(doc)
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(text)
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail(f"{argv[1]}: {e}")


if __name__ == "__main__":
    main(sys.argv)
