"use strict";
// Sorting by a click on a column head, and a filter over the titles; the page
// is complete without them. Each change lays the whole table out again, which
// on a huge playlist takes the browser about as long as opening the page did:
// past maxRows rows the page stays as it opened and says why.
(() => {
  const table = document.querySelector("table");
  const body = table && table.tBodies[0];
  if (!body || !table.tHead) return;
  const maxRows = 10000;
  const count = new Intl.NumberFormat("en");
  const box = document.createElement("p");
  box.className = "filter";
  table.before(box);
  if (body.childElementCount > maxRows) {
    box.textContent = `Sorting and filtering are off for more than ${count.format(maxRows)} tracks.`;
    return;
  }
  const rows = Array.from(body.rows);
  const heads = Array.from(table.tHead.rows[0].cells);
  const collator = new Intl.Collator("en", { numeric: true, sensitivity: "base" });
  const text = (i, column) => rows[i].cells[column].textContent;
  // "h:mm:ss" or "m:ss" in seconds; NaN for an empty cell.
  const seconds = (t) => (t ? t.split(":").reduce((sum, part) => sum * 60 + Number(part), 0) : NaN);
  const keys = [];
  const keyOf = (column) =>
    (keys[column] ||= rows.map((_, i) =>
      column === 0 ? i : column === 1 ? text(i, 1) : seconds(text(i, column))));

  function sortBy(head, descending) {
    const key = keyOf(heads.indexOf(head));
    const compare = (a, b) => {
      const x = key[a], y = key[b];
      const unknown = Number.isNaN(x) - Number.isNaN(y);
      if (unknown || Number.isNaN(x)) return unknown; // empty cells last
      const order = typeof x === "string" ? collator.compare(x, y) : x - y;
      return descending ? -order : order;
    };
    const order = rows.map((_, i) => i).sort(compare);
    for (const other of heads) other.removeAttribute("aria-sort");
    head.setAttribute("aria-sort", descending ? "descending" : "ascending");
    const moved = document.createDocumentFragment();
    for (const i of order) moved.append(rows[i]);
    body.append(moved);
  }

  for (const head of heads) {
    const button = document.createElement("button");
    button.type = "button";
    button.append(...head.childNodes);
    head.append(button);
    button.addEventListener("click", () =>
      sortBy(head, head.getAttribute("aria-sort") === "ascending"));
  }

  const label = document.createElement("label");
  const input = document.createElement("input");
  const status = document.createElement("output");
  input.type = "search";
  label.append("Filter titles", input);
  box.append(label, status);
  let lowerTitles = null;
  let pause = 0;
  input.addEventListener("input", () => {
    clearTimeout(pause);
    pause = setTimeout(() => {
      const words = input.value.toLocaleLowerCase("en").split(/\s+/).filter(Boolean);
      lowerTitles ||= keyOf(1).map((title) => title.toLocaleLowerCase("en"));
      let shown = 0;
      rows.forEach((row, i) => {
        const hide = !words.every((word) => lowerTitles[i].includes(word));
        if (row.hidden !== hide) row.hidden = hide;
        shown += !hide;
      });
      status.value = words.length ? `${count.format(shown)} of ${count.format(rows.length)} shown` : "";
    }, 150);
  });
})();
