// Opens a page in headless Chromium and measures what a person would feel:
// how long the page takes to its load event and, on a modern page, how long
// a sort click and a filter keystroke take to the next paint. Each figure is
// the median of RUNS runs (3 unless given), each in a fresh browser context;
// the interactions of a run count with their slowest one. The next paint
// comes from the browser's Event Timing (what Chrome calls Interaction to Next
// Paint), which counts from the input's own time stamp.
//
// node bench/huge-page.mjs NODE_MODULES CHROMIUM URL [load-only]
// prints a line of JSON last: {"rows", "load", "sort", "filter"} in ms.
import { openChromium } from "./chromium.mjs";

const [modules, chromium, url, mode] = process.argv.slice(2);
const loadOnly = mode === "load-only";
const runs = Number(process.env.RUNS || 3);
const { browser, close } = await openChromium(modules, chromium, "huge", {
  protocolTimeout: 1_800_000,
});
const log = (text) => console.error(`  ${text}`);
const settle = (rows) => Math.max(2000, rows / 20);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// One interaction: `act` gives the input, `done` says when the page shows its
// result. Returns the time from the input to the next paint after it, in ms.
async function interaction(page, act, done) {
  await page.evaluate(() => {
    window.events = [];
    window.eventObserver = new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.interactionId) window.events.push(e.duration);
    });
    window.eventObserver.observe({ type: "event", durationThreshold: 16 });
  });
  await act();
  await page.waitForFunction(done, { polling: "raf", timeout: 600_000 });
  // Two frames later the entry of the input's paint has been reported.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await new Promise((r) => setTimeout(r, 100));
  return page.evaluate(() => {
    window.eventObserver.disconnect();
    // Below 16 ms the browser reports nothing: the input was quicker than that.
    return Math.max(16, ...window.events);
  });
}

async function measure() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(1_800_000);
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(url, { waitUntil: "load", timeout: 1_800_000 });
  const opened = await page.evaluate(() => ({
    rows: document.querySelectorAll("tbody tr").length,
    load: performance.getEntriesByType("navigation")[0].loadEventEnd,
  }));
  const result = { rows: opened.rows, load: opened.load };
  if (!loadOnly) {
    // A person looks at the page a moment before the first click; the page
    // reads its rows in that time.
    await new Promise((r) => setTimeout(r, settle(opened.rows)));
    const sorted = (column, order) =>
      `document.querySelectorAll("th")[${column}].getAttribute("aria-sort") === "${order}"`;
    const sorts = [];
    for (const [column, order] of [[1, "ascending"], [1, "descending"], [2, "ascending"], [0, "ascending"]]) {
      sorts.push(await interaction(page, () => page.click(`th:nth-child(${column + 1}) button`),
        sorted(column, order)));
    }
    const status = `document.querySelector(".filter [role=status]").textContent`;
    const filters = [];
    await page.focus(".filter input");
    let typed = "";
    for (const key of "4242") {
      typed += key;
      filters.push(await interaction(page, () => page.keyboard.press(key),
        `document.querySelector(".filter input").value === "${typed}" && ${status} !== ""`));
    }
    const shown = await page.evaluate(status);
    await page.keyboard.down("Control");
    await page.keyboard.press("a");
    await page.keyboard.up("Control");
    filters.push(await interaction(page, () => page.keyboard.press("Backspace"),
      `${status} === "" && !document.querySelector("tbody tr[hidden]")`));
    log(`sorts ${sorts.join(", ")} ms; keystrokes ${filters.join(", ")} ms ("${shown}")`);
    result.sort = Math.max(...sorts);
    result.filter = Math.max(...filters);
  }
  await context.close();
  return result;
}

try {
  const results = [];
  for (let run = 0; run < runs; ++run) {
    const r = await measure();
    log(`run ${run + 1}: ${r.rows} rows, load event ${(r.load / 1000).toFixed(2)} s` +
      (loadOnly ? "" : `, slowest sort ${r.sort} ms, slowest keystroke ${r.filter} ms`));
    results.push(r);
  }
  const summary = { rows: results[0].rows, load: median(results.map((r) => r.load)) };
  if (!loadOnly) {
    summary.sort = median(results.map((r) => r.sort));
    summary.filter = median(results.map((r) => r.filter));
  }
  console.log(JSON.stringify(summary));
} finally {
  await close();
}
