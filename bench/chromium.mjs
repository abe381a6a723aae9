// The headless Chromium of the page benches, in a profile of its own that
// close() removes again.
import { createRequire } from "node:module";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

// NODE_MODULES holds puppeteer-core; `name` tells the profile's folder apart;
// `options` go to puppeteer's launch as well.
export async function openChromium(modules, chromium, name, options = {}) {
  const puppeteer = createRequire(join(resolve(modules), "x.js"))("puppeteer-core");
  const profile = mkdtempSync(join(tmpdir(), `quillora-${name}-`));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    ...options,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}
