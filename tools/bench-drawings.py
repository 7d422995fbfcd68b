#!/usr/bin/env python3
"""Whole drawings through the whole command, beside Debian's assimp, in one run.

Run by `tools/bench drawings` (which builds the programs); see the README's "Speed".
Each drawing is written on the fly into BUILD/drawings (never kept in git), then every
contestant runs once per round, in turns, under /usr/bin/time -v: our command, assimp
(after a first run checked to give the same number of triangles), and the floors: the
file's lines read with std::getline, its bytes copied, the output's bytes written.
Figures are medians of the rounds. Outputs up to --validate-up-to megabytes go through
the Khronos validator (tests/gltf/validate.js), which cannot hold larger ones.
"""
import argparse
import json
import os
import re
import statistics
import struct
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name, kind, entities, binary, merge mode (None: the command's default)
CASES = [
    ("faces-10k", "faces", 10_000, False, None),
    ("faces-100k", "faces", 100_000, False, None),
    ("faces-1m", "faces", 1_000_000, False, None),
    ("faces-1m-none", "faces", 1_000_000, False, "none"),
    ("faces-1m-binary", "faces", 1_000_000, True, None),
    ("polylines-100k", "polylines", 100_000, False, None),
    ("polylines-1m", "polylines", 1_000_000, False, None),
    ("inserts-100k", "inserts", 100_000, False, None),
    ("inserts-1m", "inserts", 1_000_000, False, None),
    ("inserts-100k-none", "inserts", 100_000, False, "none"),
    ("inserts-1m-none", "inserts", 1_000_000, False, "none"),
    ("faces-10m", "faces", 10_000_000, False, None),
]
HUGE = {"faces-10m"}


def peak_of(stderr):
    """Peak resident bytes from /usr/bin/time -v, whose own clock counts in hundredths."""
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", stderr)
    return int(found.group(1)) * 1024 if found else 0


def timed(command, limit_bytes):
    """Runs command under /usr/bin/time -v within an address-space limit."""
    limit_kb = limit_bytes // 1024
    shell = f"ulimit -v {limit_kb}; exec /usr/bin/time -v \"$@\""
    start = time.perf_counter()
    run = subprocess.run(["bash", "-c", shell, "timed"] + command, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    wall = time.perf_counter() - start
    peak = peak_of(run.stderr)
    tail = run.stderr.split("\tCommand being timed")[0].strip()
    return {"ok": run.returncode == 0, "wall": wall, "peak": peak, "message": tail[-400:]}


def glb_figures(path):
    """Triangles drawn (instances counted), nodes, and the bytes of the binary chunk."""
    with open(path, "rb") as file:
        data = file.read()
    json_length = struct.unpack_from("<I", data, 12)[0]
    document = json.loads(data[20:20 + json_length])
    bin_bytes = len(data) - 20 - json_length - 8 if len(data) > 20 + json_length else 0
    accessors = document.get("accessors", [])
    per_mesh = {}

    def mesh_triangles(index):
        total = 0
        for primitive in document["meshes"][index]["primitives"]:
            if primitive.get("mode", 4) != 4:
                continue
            counted = primitive["indices"] if "indices" in primitive else primitive["attributes"]["POSITION"]
            total += accessors[counted]["count"] // 3
        return total

    triangles = 0
    stack = [n for scene in document.get("scenes", []) for n in scene.get("nodes", [])]
    while stack:
        node = document["nodes"][stack.pop()]
        if "mesh" in node:
            if node["mesh"] not in per_mesh:
                per_mesh[node["mesh"]] = mesh_triangles(node["mesh"])
            triangles += per_mesh[node["mesh"]]
        stack.extend(node.get("children", []))
    return {"triangles": triangles, "nodes": len(document.get("nodes", [])),
            "meshes": len(document.get("meshes", [])), "bin_bytes": bin_bytes, "bytes": len(data)}


def takes_merge(command):
    help_text = subprocess.run([command, "translate", "--help"], capture_output=True, text=True).stdout
    return "--merge" in help_text


def aci_table(folder):
    path = os.path.join(folder, "bench.aci")
    with open(path, "w") as table:
        for aci in range(1, 256):
            table.write(f"ACI {aci}\t{aci}\n")
    return path


def make_drawing(programs, folder, kind, entities, binary):
    name = f"{kind}-{entities}{'-binary' if binary else ''}.dxf"
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        print(f"writing {name}", file=sys.stderr, flush=True)
        subprocess.run([programs["make"], kind, str(entities), path] + (["--binary"] if binary else []), check=True)
    return path


def median(values):
    return statistics.median(values) if values else float("nan")


def run_case(case, args, programs, folder, table, merge_supported):
    name, kind, entities, binary, merge = case
    drawing = make_drawing(programs, folder, kind, entities, binary)
    ours_out = os.path.join(folder, f"{name}.glb")
    theirs_out = os.path.join(folder, f"{name}-assimp.glb")
    ours = [programs["chromabind"], "translate", drawing, table, "--output", ours_out, "--quiet"]
    if merge and merge_supported:
        ours += ["--merge", merge]
    result = {"name": name, "entities": entities, "bytes": os.path.getsize(drawing), "runs": {}}
    first = timed(ours, args.limit)
    if not first["ok"]:
        result["failed"] = first["message"]
        return result
    result["ours_output"] = glb_figures(ours_out)
    contestants = {"ours": ours}
    # assimp reads no binary drawings, and its output is timed only when it draws the same.
    if args.assimp and not binary and not (merge and merge_supported):
        check = timed(["assimp", "export", drawing, theirs_out], args.limit)
        if check["ok"]:
            result["assimp_output"] = glb_figures(theirs_out)
            if result["assimp_output"]["triangles"] == result["ours_output"]["triangles"]:
                contestants["assimp"] = ["assimp", "export", drawing, theirs_out]
            else:
                result["assimp_differs"] = result["assimp_output"]["triangles"]
        else:
            said = [line for line in check["message"].splitlines() if "ERROR" in line]
            result["assimp_differs"] = said[-1].strip() if said else "failed"
    if not binary:
        contestants["lines"] = [programs["floors"], "lines", drawing]
    contestants["copy"] = [programs["floors"], "copy", drawing, os.path.join(folder, "copy.tmp")]
    contestants["write"] = [programs["floors"], "write", str(result["ours_output"]["bytes"]),
                            os.path.join(folder, "write.tmp")]
    rounds = 1 if name in HUGE else args.rounds
    for _ in range(rounds):
        # A slow spell of a shared machine falls on every contestant of the round alike.
        for contestant, command in contestants.items():
            run = timed(command, args.limit)
            result["runs"].setdefault(contestant, []).append(run)
    for leftover in ("copy.tmp", "write.tmp"):
        path = os.path.join(folder, leftover)
        if os.path.exists(path):
            os.remove(path)
    if result["ours_output"]["bytes"] <= args.validate_up_to * 1e6:
        check = subprocess.run(["node", "--max-old-space-size=12000", os.path.join(ROOT, "tests", "gltf", "validate.js"), ours_out],
                               capture_output=True, text=True)
        # 1: errors or warnings; anything else: the validator itself gave up.
        result["valid"] = {0: "yes", 1: "NO"}.get(check.returncode, "validator failed")
        result["validator"] = (check.stdout + check.stderr).strip().splitlines()[-1:]
    return result


def figures(result, contestant):
    runs = result["runs"].get(contestant)
    if not runs or not all(run["ok"] for run in runs):
        return None
    return median([run["wall"] for run in runs]), median([run["peak"] for run in runs])


def print_table(results):
    print("| drawing | entities | ours: time, peak | assimp: time, peak | lines read | bytes copied | "
          "output written | ours / assimp (time, peak) | ours / (lines + write) | peak beyond the mesh data | valid |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for result in results:
        if "failed" in result:
            print(f"| {result['name']} | {result['entities']:,} | failed: {result['failed'].splitlines()[-1]} |"
                  " | | | | | | | |")
            continue
        ours, theirs = figures(result, "ours"), figures(result, "assimp")
        lines, copy, write = figures(result, "lines"), figures(result, "copy"), figures(result, "write")
        shown = lambda f: f"{f[0]:.2f} s, {f[1] / 1e9:.2f} GB" if f else "—"
        if theirs:
            versus = f"{ours[0] / theirs[0]:.2f}, {ours[1] / theirs[1]:.2f}"
        elif "assimp_differs" in result:
            versus = f"assimp: {result['assimp_differs']} triangles, ours {result['ours_output']['triangles']}" \
                if isinstance(result["assimp_differs"], int) else f"assimp: {result['assimp_differs']}"
        else:
            versus = "—"
        floor = f"{ours[0] / (lines[0] + write[0]):.2f}" if lines and write else "—"
        beyond = (ours[1] - result["ours_output"]["bin_bytes"]) / result["entities"]
        valid = result.get("valid", "not checked")
        seconds = lambda f: f"{f[0]:.2f} s" if f else "—"
        print(f"| {result['name']} | {result['entities']:,} | {shown(ours)} | {shown(theirs)} | "
              f"{seconds(lines)} | {seconds(copy)} | {seconds(write)} | {versus} | {floor} | "
              f"{beyond:.0f} B/entity | {valid} |")
    by_name = {r["name"]: r for r in results if "failed" not in r}
    for kind in ("faces-1m-none", "inserts-1m-none"):
        small, large = by_name.get(kind.replace("1m", "100k")), by_name.get(kind)
        if small and large:
            print(f"\n{kind}: the 1M run takes {figures(large, 'ours')[0] / (10 * figures(small, 'ours')[0]):.2f} "
                  "times ten times the 100k run.")
    if "faces-1m" in by_name and "faces-1m-binary" in by_name:
        print(f"\nBinary drawing, whole command: {figures(by_name['faces-1m-binary'], 'ours')[0] / figures(by_name['faces-1m'], 'ours')[0]:.2f} "
              "times the ASCII one.")
    if "faces-1m" in by_name and "faces-10m" in by_name:
        print(f"\n10M faces: {figures(by_name['faces-10m'], 'ours')[0] / (10 * figures(by_name['faces-1m'], 'ours')[0]):.2f} "
              "times ten times the 1M run.")
    for result in results:
        output = result.get("ours_output")
        if output:
            print(f"\n{result['name']}: {output['nodes']:,} nodes, {output['meshes']:,} meshes, "
                  f"{output['triangles']:,} triangles, {output['bytes'] / 1e6:.1f} MB"
                  + (f"; validator: {result['validator'][0]}" if result.get("validator") else ""), end="")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build tree of the command and the drawing programs")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", help="comma-separated case names")
    parser.add_argument("--huge", action="store_true", help="also the 10M-face drawing (a 1.7 GB file)")
    parser.add_argument("--no-assimp", dest="assimp", action="store_false")
    # The validator holds the whole file as JavaScript objects: a million nodes exhaust it.
    parser.add_argument("--validate-up-to", type=int, default=200,
                        help="validate the outputs of at most this many megabytes")
    parser.add_argument("--limit", type=int, default=16 << 30, help="address-space limit of every run, bytes")
    args = parser.parse_args()
    programs = {"chromabind": os.path.join(args.build, "cli", "chromabind"),
                "make": os.path.join(args.build, "bench", "chromabind_make_drawing"),
                "floors": os.path.join(args.build, "bench", "chromabind_floors")}
    folder = os.path.join(args.build, "drawings")
    os.makedirs(folder, exist_ok=True)
    table = aci_table(folder)
    merge_supported = takes_merge(programs["chromabind"])
    wanted = set(args.only.split(",")) if args.only else None
    results = []
    for case in CASES:
        if wanted is not None and case[0] not in wanted:
            continue
        if wanted is None and case[0] in HUGE and not args.huge:
            continue
        if case[4] and not merge_supported and case[0].replace("-none", "") in {c[0] for c in CASES}:
            # Without --merge, every run is a node per entity: the plain case says it all.
            if wanted is None:
                continue
        print(f"running {case[0]}", file=sys.stderr, flush=True)
        results.append(run_case(case, args, programs, folder, table, merge_supported))
        with open(os.path.join(args.build, "drawings.json"), "w") as kept:
            json.dump(results, kept, indent=1)
    print_table(results)


if __name__ == "__main__":
    main()
