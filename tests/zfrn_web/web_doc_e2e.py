"""The web document page in headless Chromium, served by the tests' stand-in web engine.

Usage: web_doc_e2e.py BASE_URL SCREENSHOT

Opens BASE_URL/portal.html (a portal frame that holds the page's session), picks branch and
type, enters a party code and an item with its quantity, saves, waits for the print preview
and keeps a screenshot. Prints one line per finding and "done" at the end; exits 1 at the
first failed step.
"""
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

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


def cell(d, grid, row, col):
    """The input of a grid cell: the cells carry their column's name as title."""
    return d.find_element(By.CSS_SELECTOR, "#%s > :nth-child(2) > :nth-child(%d) > div[title='%s'] > *" % (grid, row + 1, col))


def pick(d, sel, value):
    Select(d.find_element(By.ID, sel)).select_by_value(value)


def main():
    base, shot = sys.argv[1], sys.argv[2]
    profile = tempfile.mkdtemp(prefix="zelv-chromium-")
    d = browser(profile)
    try:
        d.get(base + "/portal.html")
        d.switch_to.frame("app")
        wait(d, "the page", lambda: d.execute_script("return typeof doc=='object' && document.getElementById('code')!=null"))
        wait(d, "the session from the portal", lambda: d.execute_script("return window._z_session=='s1'"))
        # Branch and type: another one first, so that each pick is a change.
        pick(d, "branch", "02")
        pick(d, "branch", "01")
        pick(d, "type", "ORD")
        pick(d, "type", "FAC")
        wait(d, "the folio of the type", lambda: d.execute_script("return zml.get('type')=='FAC' && zml.get('branch')=='01'"))
        code = d.find_element(By.ID, "code")
        code.clear()
        code.send_keys("C1" + Keys.TAB)
        wait(d, "the party's name", lambda: "Ann's Shop" in d.find_element(By.ID, "NameAddr").get_property("value"))
        item = cell(d, "items", 0, "z_item")
        item.send_keys("I1" + Keys.TAB)
        wait(d, "the item's description", lambda: cell(d, "items", 0, "z_dscr").get_property("value") == "Widget <b>")
        q = cell(d, "items", 0, "z_q")
        q.clear()
        q.send_keys("3" + Keys.TAB)
        wait(d, "the line's amount", lambda: d.execute_script("return zml.val('items','child',0,'z_amount')==30"))
        d.find_element(By.ID, "saveDoc").click()
        wait(d, "the print preview", lambda: d.find_element(By.ID, "divPrint").is_displayed())
        # The amounts stand in disabled inputs.
        text = d.find_element(By.ID, "tPrint").text + " " + " ".join(
            d.execute_script("return [].map.call(document.querySelectorAll('#tPrint input'),function(e){return e.value;})"))
        for want in ("FAC", "16", "C1", "Ann's Shop", "I1", "Widget <b>", "30.00", "4.80", "34.80"):
            if want not in text:
                fail(d, "the preview lacks " + want + ": " + text)
        title = d.execute_script("var t=document.querySelector('#tPrint td.Blue'); "
                                 "return t ? getComputedStyle(t).backgroundColor : 'none'")
        if title != "rgb(17, 68, 136)":
            fail(d, "the preview's title cell is " + title + ", not blue")
        print("preview " + " ".join(text.split())[:300])
        d.switch_to.default_content()
        d.save_screenshot(shot)
        for e in d.get_log("browser"):
            if e.get("level") == "SEVERE" and "favicon" not in e.get("message", ""):
                print("console " + e.get("message", ""))
        print("done")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
