"""The web document page in headless Chromium, served by the tests' stand-in web engine.

Usage: web_doc_e2e.py BASE_URL SCREENSHOT

Opens BASE_URL/portal.html (a portal frame that holds the page's session), picks branch and
type, enters a party code and an item with its quantity, saves, waits for the print preview
and keeps a screenshot. Prints one line per finding and "done" at the end; exits 1 at the
first failed step.
"""
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from web_e2e import fail, run, wait


def cell(d, grid, row, col):
    """The input of a grid cell: the cells carry their column's name as title."""
    return d.find_element(By.CSS_SELECTOR, "#%s > :nth-child(2) > :nth-child(%d) > div[title='%s'] > *" % (grid, row + 1, col))


def pick(d, sel, value):
    Select(d.find_element(By.ID, sel)).select_by_value(value)


def steps(d, base, shot):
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


if __name__ == "__main__":
    run(steps)
