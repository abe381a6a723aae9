// Opens a huge modern page in headless Chromium and measures what a person
// would feel: how long the page takes to open, and how long the filter and
// a sort take and block the browser. A task that holds the browser's main
// thread for 50 ms or more is a "long task"; the longest one says how long
// the page stopped answering.
//
// node bench/huge-page.mjs NODE_MODULES CHROMIUM URL
import { createRequire } from "node:module";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [modules, chromium, url] = process.argv.slice(2);
const puppeteer = createRequire(join(resolve(modules), "x.js"))("puppeteer-core");
const profile = mkdtempSync(join(tmpdir(), "quillora-huge-"));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  protocolTimeout: 900_000,
  userDataDir: profile,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
const stepLimit = Number(process.env.STEP_LIMIT_MS || 900_000);
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
try {
  const page = await browser.newPage();
  page.setDefaultTimeout(900_000);
  await page.setViewport({ width: 1280, height: 900 });
  // Long tasks, from the page's first moment on.
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const task of list.getEntries()) window.longTasks.push([task.startTime, task.duration]);
    }).observe({ type: "longtask", buffered: true });
  });
  const started = Date.now();
  await page.goto(url, { waitUntil: "load", timeout: 900_000 });
  const opened = Date.now() - started;
  const load = await page.evaluate(() => {
    const nav = performance.getEntriesByType("navigation")[0];
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    return {
      rows: document.querySelector("tbody").rows.length,
      contentLoaded: nav.domContentLoadedEventEnd,
      firstPaint: paint ? paint.startTime : NaN,
      longest: Math.max(0, ...window.longTasks.map(([, d]) => d)),
      controls: !!document.querySelector(".filter input"),
      note: document.querySelector(".filter")?.textContent ?? "",
    };
  });
  console.log(`rows in the table: ${load.rows}`);
  console.log(`open: ${seconds(opened)} until the load event; first paint ${seconds(load.firstPaint)}, ` +
    `DOMContentLoaded ${seconds(load.contentLoaded)}; longest task while opening ${seconds(load.longest)}`);
  if (!load.controls) {
    console.log(`no sorting or filtering: "${load.note}"`);
    process.exit(0);
  }

  // One step: start it, then wait until `done` holds; report its time, its
  // longest task and how late a 10 ms timer ran at worst meanwhile.
  async function step(name, start, done) {
    await page.evaluate(() => {
      window.longTasks.length = 0;
      window.worstLag = 0;
      let last = performance.now();
      window.probe = setInterval(() => {
        const now = performance.now();
        window.worstLag = Math.max(window.worstLag, now - last - 10);
        last = now;
      }, 10);
    });
    const t0 = Date.now();
    await page.evaluate(start);
    await page.waitForFunction(done, { polling: 100, timeout: stepLimit });
    const took = Date.now() - t0;
    const r = await page.evaluate(() => {
      clearInterval(window.probe);
      return { longest: Math.max(0, ...window.longTasks.map(([, d]) => d)), lag: window.worstLag };
    });
    console.log(`${name}: ${seconds(took)}; longest task ${seconds(r.longest)}, worst timer delay ${seconds(r.lag)}`);
  }

  await step("filter \"number 4242\"", () => {
    const input = document.querySelector(".filter input");
    input.value = "number 4242";
    input.dispatchEvent(new Event("input"));
  }, () => /shown/.test(document.querySelector(".filter output").value));
  const shown = await page.evaluate(() => document.querySelector(".filter output").value);
  console.log(`  ${shown}`);
  await step("clear the filter", () => {
    const input = document.querySelector(".filter input");
    input.value = "";
    input.dispatchEvent(new Event("input"));
  }, () => document.querySelector(".filter output").value === "" &&
    !document.querySelector("tbody tr[hidden]"));
  await step("sort by title", () => document.querySelectorAll("th button")[1].click(),
    () => document.querySelectorAll("th")[1].getAttribute("aria-sort") === "ascending");
  await step("sort by length, descending", () => {
    const b = document.querySelectorAll("th button")[2];
    b.click();
    setTimeout(() => b.click(), 0);
  }, () => document.querySelectorAll("th")[2].getAttribute("aria-sort") === "descending");
  const first = await page.evaluate(() => document.querySelector("tbody tr").textContent);
  console.log(`  first row now: ${first}`);
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
