"""The browser runs of the web page tests: headless Chromium through selenium, the waits and
the failure report they share, and the frame of a run.

A run script takes BASE_URL and SCREENSHOT on its command line, prints one line per finding
and "done" at the end, and exits 1 at the first failed step (2 without a browser).
"""
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

# A bound, not a pause: a loaded machine with sanitizer builds answers slowly.
WAIT = 60


def browser(profile):
    chromium = os.environ.get("ZELV_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver = os.environ.get("ZELV_CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not driver:
        print("no chromium or chromedriver on PATH")
        sys.exit(2)
    o = webdriver.ChromeOptions()
    o.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                 "--window-size=1400,1000"):
        o.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(executable_path=driver), options=o)


def fail(d, what):
    print("FAIL " + what)
    try:
        print("screen " + " ".join(d.execute_script("return document.body.innerText").split())[:1500])
    except Exception:
        pass
    for e in d.get_log("browser"):
        print("console " + e.get("level", "") + " " + e.get("message", ""))
    sys.exit(1)


def wait(d, what, cond):
    try:
        WebDriverWait(d, WAIT).until(lambda _: cond())
    except Exception:
        fail(d, "waiting for " + what)


def run(steps):
    """Runs steps(d, base, shot) in a fresh browser with its own profile, then prints the
    console's severe lines and "done"; the browser and its profile go in every case."""
    base, shot = sys.argv[1], sys.argv[2]
    profile = tempfile.mkdtemp(prefix="zelv-chromium-")
    d = browser(profile)
    try:
        steps(d, base, shot)
        for e in d.get_log("browser"):
            if e.get("level") == "SEVERE" and "favicon" not in e.get("message", ""):
                print("console " + e.get("message", ""))
        print("done")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)
