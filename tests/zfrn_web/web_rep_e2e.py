"""The web report page in headless Chromium, served by the tests' stand-in web engine.

Usage: web_rep_e2e.py BASE_URL SCREENSHOT

Opens BASE_URL/portal.html (a portal frame around the report page), picks a branch, presses
Report, waits for the nested report tables and keeps a screenshot. Prints one line per
finding and "done" at the end; exits 1 at the first failed step.
"""
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from web_e2e import fail, run, wait


def steps(d, base, shot):
    d.get(base + "/portal.html")
    d.switch_to.frame("app")
    wait(d, "the page", lambda: d.execute_script("return typeof doc=='object' && document.getElementById('butReport')!=null"))
    Select(d.find_element(By.ID, "branch")).select_by_value("02")
    wait(d, "the branch", lambda: d.execute_script("return zml.get('branch')=='02'"))
    d.find_element(By.ID, "butReport").click()
    wait(d, "the report tables", lambda: d.execute_script("return document.querySelectorAll('#divRep table').length==5"))
    rep = d.find_element(By.ID, "divRep")
    text = rep.text
    for want in ("Sales & <Co>", "Qty & <n>", "r0", "3.50", "<img src=x onerror=alert(1)>", "c00", "E1", "d10"):
        if want not in text:
            fail(d, "the report lacks " + want + ": " + text)
    if d.execute_script("return document.querySelectorAll('#divRep img').length") != 0:
        fail(d, "a stored value became an image")
    if not rep.find_element(By.CSS_SELECTOR, "table.tblRep").is_displayed():
        fail(d, "the report is not shown")
    print("report " + " ".join(text.split())[:300])
    d.switch_to.default_content()
    d.save_screenshot(shot)


if __name__ == "__main__":
    run(steps)
