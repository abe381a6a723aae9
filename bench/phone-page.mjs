// Opens a modern page as a 360-pixel phone would, in headless Chromium, and
// measures what the page promises there: the title's share of a row, no
// sideways scrolling, the head row still in view after scrolling down, a head
// that keeps its height when sorted, and no layout shift while opening.
//
// node bench/phone-page.mjs NODE_MODULES CHROMIUM URL
// prints one line of JSON: {"titleShare", "sideways", "headTop", "headGrowth", "shift"}.
import { openChromium } from "./chromium.mjs";

const [modules, chromium, url] = process.argv.slice(2);
const { browser, close } = await openChromium(modules, chromium, "phone");
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(() => {
    window.shift = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.shift += entry.value;
    }).observe({ type: "layout-shift", buffered: true });
  });
  await page.goto(url, { waitUntil: "load" });
  await new Promise((r) => setTimeout(r, 1000));
  const result = await page.evaluate(async () => {
    // Shifts while opening; the scrolling and the click below are no input
    // of a person's, so the browser would count what they move.
    const shift = window.shift;
    const frame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const row = document.querySelector("tbody tr");
    const head = document.querySelector("thead");
    const headHeight = head.getBoundingClientRect().height;
    const titleShare = row.cells[1].getBoundingClientRect().width / row.getBoundingClientRect().width;
    const sideways = document.documentElement.scrollWidth - innerWidth;
    scrollTo(0, document.documentElement.scrollHeight / 2);
    await frame();
    const headTop = head.getBoundingClientRect().top;
    scrollTo(0, 0);
    document.querySelectorAll("th button")[1].click();
    await frame();
    return { titleShare, sideways, headTop, headGrowth: head.getBoundingClientRect().height - headHeight,
      shift };
  });
  console.log(JSON.stringify(result));
} finally {
  await close();
}
