// Prints a page to PDF in headless Chromium, once with its script run and
// once without scripts, and counts the printed pages that repeat the table's
// head (pdftotext finds its words on them).
//
// node bench/print-page.mjs NODE_MODULES CHROMIUM URL PREFIX
// writes PREFIX-script.pdf and PREFIX-noscript.pdf and prints a line for
// each: "script PAGES_WITH_HEAD PAGES".
import { openChromium } from "./chromium.mjs";
import { execFileSync } from "node:child_process";

const [modules, chromium, url, prefix] = process.argv.slice(2);
const { browser, close } = await openChromium(modules, chromium, "print");
try {
  for (const script of [true, false]) {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(script);
    await page.goto(url, { waitUntil: "load" });
    const file = `${prefix}-${script ? "script" : "noscript"}.pdf`;
    await page.pdf({ path: file, format: "A4", printBackground: true });
    await page.close();
    const pages = execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" })
      .split("\f").filter((text) => text.trim() !== "");
    const withHead = pages.filter((text) => /TITLE/.test(text) && /LENGTH/.test(text)).length;
    console.log(`${script ? "script" : "noscript"} ${withHead} ${pages.length}`);
  }
} finally {
  await close();
}
