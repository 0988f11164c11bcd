#!/usr/bin/env python3
"""Reads the JUnit report ctest writes and prints, for scripts/test.sh: the end of each failed
test's output, one "FAILED name (label)" line a failed test, and one "RESULT" line of counts per
label. Names are printed as they are, with no padding."""
import collections
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def labels_by_test(build_dir):
    """Test name -> its labels, from `ctest --show-only=json-v1` (the report does not carry them)."""
    try:
        out = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    found = {}
    for test in json.loads(out).get("tests", []):
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                found[test["name"]] = prop.get("value") or []
    return found


def main():
    report, build_dir = sys.argv[1], sys.argv[2]
    labels = labels_by_test(build_dir)
    counts = collections.defaultdict(lambda: [0, 0])  # label -> [passed, failed]
    failed = []
    for case in ET.parse(report).getroot().iter("testcase"):
        name = case.get("name", "?")
        label = ",".join(labels.get(name, [])) or "no label"
        broken = case.find("failure") is not None or case.find("error") is not None
        if case.find("skipped") is not None and not broken:
            continue
        counts[label][1 if broken else 0] += 1
        if broken:
            out = case.findtext("system-out") or ""
            tail = out.strip().splitlines()[-40:]
            print(f"--- {name} failed ({label}); the end of its output:")
            for line in tail:
                print("    " + line[:200])
            failed.append(f"{name} ({label})")
    for name in failed:
        print(f"FAILED {name}")
    parts = [f"{label} {p} passed, {f} failed" for label, (p, f) in sorted(counts.items())]
    print("RESULT " + ("; ".join(parts) if parts else "no tests ran"))


if __name__ == "__main__":
    main()
