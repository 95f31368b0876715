"""The web portal's index page in headless Chromium, served by the tests' stand-in web engine.

Usage: portal_e2e.py BASE_URL SCREENSHOT

Opens BASE_URL/portal.zpl/ini, logs in, searches and chooses a source, opens its menu and a
menu entry whose page is a generated web document page, keeps a screenshot with the page in
its frame, and closes it. Prints one line per finding and "done" at the end; exits 1 at the
first failed step.
"""
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from web_e2e import WAIT, fail, run, wait


def steps(d, base, shot):
    js = d.execute_script
    d.get(base + "/portal.zpl/ini")
    wait(d, "the portal", lambda: js("return typeof doc=='object' && doc.idtab=='home'"))
    d.find_element(By.ID, "register").click()
    wait(d, "the log-in state", lambda: d.find_element(By.ID, "rgsUser").is_displayed())
    d.find_element(By.ID, "rgsUser").send_keys("u1" + Keys.TAB)
    pw = d.find_element(By.ID, "rgsPssw")
    if pw.get_attribute("type") != "password":
        fail(d, "the password field is no password input")
    pw.send_keys("pw 1")
    d.find_element(By.ID, "rgsLogin").click()
    wait(d, "the welcome", lambda: d.find_element(By.ID, "rgstrT").text == "Welcome Ann")
    if js("return JSON.stringify(zml).indexOf('pw 1')>=0"):
        fail(d, "the password is in the store")
    d.find_element(By.ID, "rgsLgIn").click()
    wait(d, "the home tab", lambda: js("return doc.idtab=='home'"))
    srch = d.find_element(By.ID, "z_srch")
    srch.send_keys("acme" + Keys.ENTER)
    wait(d, "the results", lambda: len(d.find_elements(By.ID, "src_A")) == 1)
    d.find_element(By.ID, "src_A").click()
    wait(d, "the chosen source", lambda: js("return doc.idtab=='source' && document.getElementById('source_A')!=null"))
    d.find_element(By.ID, "source_A").click()
    wait(d, "the menu", lambda: len(d.find_elements(By.ID, "_0")) == 1)
    d.find_element(By.ID, "_0").click()
    wait(d, "the open level", lambda: len(d.find_elements(By.ID, "_0_0")) == 1)
    d.find_element(By.ID, "_0_0").click()
    wait(d, "the page tab", lambda: js("return doc.idtab=='page' && document.getElementById('iframeZ')!=null"))
    framed = ("var f=document.getElementById('iframeZ'); var w=f && f.contentWindow; "
              "return !!(w && w.document && w.document.getElementById('branch') && typeof w.doc=='object')")
    try:
        WebDriverWait(d, WAIT).until(lambda _: js(framed))
    except Exception:
        print("srcdoc " + str(js("var f=document.getElementById('iframeZ'); return f ? String(f.srcdoc).substring(0,300) : 'none'")))
        fail(d, "waiting for the framed page")
    d.switch_to.frame("iframeZ")
    session = js("return window.parent._z_session")
    d.switch_to.default_content()
    if session != "s1":
        fail(d, "the framed page does not see the portal's session: %r" % session)
    d.save_screenshot(shot)
    d.find_element(By.ID, "tabpage").click()
    wait(d, "the page closed", lambda: js("return document.getElementById('pagediv')==null && doc.idtab=='erp'"))


if __name__ == "__main__":
    run(steps)
