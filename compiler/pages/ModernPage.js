"use strict";
// Sorting by a click on a column head, the filter over the titles and, where
// the page links its tracks, the player; the page is complete without them.
// The rows stay where the page put them: a sort or a filter writes other
// tracks' cells into them and hides the rows left over, which costs the
// browser little, as it lays out only the rows on screen (the style sheet's
// content-visibility). What every row holds is read after the page has
// loaded, in short slices, with the order of the titles, so a huge page opens
// as fast as the browser can read it and the first click finds them ready.
(() => {
  const table = document.querySelector("table");
  const bodies = table ? Array.from(table.tBodies) : [];
  if (!bodies.length || !table.tHead) return;
  const count = new Intl.NumberFormat("en");
  const collator = new Intl.Collator("en", { numeric: true, sensitivity: "base" });
  const heads = Array.from(table.tHead.rows[0].cells);

  // Work done a slice at a time once the page has loaded (a generator that
  // yields between slices), each slice a task of a few milliseconds at the
  // lowest priority, so that a click or a key always comes first; or done at
  // once when a click needs it before then.
  const later = window.scheduler && scheduler.postTask
    ? (work) => scheduler.postTask(work, { priority: "background" })
    : (work) => setTimeout(work, 0);
  const queue = [];
  const job = (steps) => {
    const made = { steps, done: false, value: undefined };
    queue.push(made);
    return made;
  };
  const step = (made) => {
    const next = made.steps.next();
    if (next.done) Object.assign(made, { done: true, value: next.value });
  };
  const finish = (made) => {
    while (!made.done) step(made);
    return made.value;
  };
  function runQueue() {
    const end = performance.now() + 8;
    while (queue.length && performance.now() < end) {
      if (queue[0].done) queue.shift();
      else step(queue[0]);
    }
    while (queue.length && queue[0].done) queue.shift();
    if (queue.length) later(runQueue);
  }

  // A cell's content: its text, a link's address and text, or (anything
  // else) its nodes, which then move from cell to cell.
  const contentOf = (cell) => {
    const nodes = cell.childNodes, only = nodes.length === 1 ? nodes[0] : null;
    const content = { className: cell.className, text: cell.textContent };
    if (!nodes.length || only.nodeType === Node.TEXT_NODE) return content;
    const link = only.localName === "a" && only.childNodes.length === 1 &&
      only.firstChild.nodeType === Node.TEXT_NODE;
    if (link) content.href = only.getAttribute("href");
    else content.nodes = Array.from(nodes);
    return content;
  };
  const putText = (parent, text) => {
    const node = parent.firstChild;
    if (node && node.nodeType === Node.TEXT_NODE && !node.nextSibling) {
      if (node.data !== text) node.data = text;
    } else {
      parent.replaceChildren(text);
    }
  };
  const put = (cell, content) => {
    if (cell.className !== content.className) cell.className = content.className;
    if (content.nodes) return cell.replaceChildren(...content.nodes);
    if (content.href === undefined) return putText(cell, content.text);
    let link = cell.firstChild;
    if (!link || link.localName !== "a" || link.nextSibling) {
      link = document.createElement("a");
      cell.replaceChildren(link);
    }
    if (link.getAttribute("href") !== content.href) link.setAttribute("href", content.href);
    putText(link, content.text);
  };

  // The rows, the track each one shows, and where each cell's text is: a
  // cell of text or of one link is written to through its text node; other
  // cells (rich, as the index's titles) get their nodes moved in.
  let rows = [], items = [], shown = [], texts = [], links = [], rich = false, kept = 0;
  const starts = []; // each table body's first row
  const reading = job((function* () {
    rows = bodies.flatMap((body) => Array.from(body.rows));
    for (let b = 0, first = 0; b < bodies.length; first += bodies[b++].rows.length) starts.push(first);
    for (const row of rows) {
      const cells = Array.from(row.cells, contentOf);
      shown.push(items.length);
      items.push(cells);
      rich ||= cells.some((content) => content.nodes);
      findTexts(items.length - 1);
      if (items.length % 200 === 0) yield;
    }
    kept = rows.length;
    list = shown.slice();
  })());
  function findTexts(r) {
    const row = rows[r];
    texts[r] = [];
    links[r] = [];
    for (const cell of row.cells) {
      const link = cell.firstChild && cell.firstChild.localName === "a" ? cell.firstChild : null;
      const parent = link || cell;
      if (!parent.firstChild) parent.append("");
      texts[r].push(parent.firstChild);
      links[r].push(link);
    }
  }
  // Writes track `i` into row `r`, only what differs from the track there.
  function write(r, i) {
    const was = rich || shown[r] < 0 ? null : items[shown[r]], now = items[i];
    const cells = rows[r].cells;
    for (let c = 0; c < now.length; ++c) {
      const before = was && was[c], after = now[c];
      if (rich || (after.href !== undefined) !== (links[r][c] !== null)) {
        put(cells[c], after);
        if (!rich) findTexts(r);
        continue;
      }
      if (!before || before.text !== after.text) texts[r][c].data = after.text;
      if (after.href !== undefined && (!before || before.href !== after.href)) {
        links[r][c].setAttribute("href", after.href);
      }
      if (!before || before.className !== after.className) cells[c].className = after.className;
    }
    shown[r] = i;
  }
  const read = () => finish(reading);
  // "h:mm:ss", "m:ss" or a count in its units; NaN for an empty cell.
  const figure = (t) => (t ? t.split(":").reduce((sum, part) => sum * 60 + Number(part), 0) : NaN);
  const keys = [];
  const keyOf = (column) => {
    read();
    return (keys[column] ||= items.map((cells, i) =>
      column === 0 ? i : column === 1 ? cells[1].text : figure(cells[column].text)));
  };
  const compareBy = (key) => (a, b) => {
    const x = key[a], y = key[b];
    const unknown = Number.isNaN(x) - Number.isNaN(y);
    if (unknown || Number.isNaN(x)) return unknown; // empty cells last
    return typeof x === "string" ? collator.compare(x, y) : x - y;
  };
  // Filtering ignores letter case and accents, as sorting does.
  const fold = (t) => t.normalize("NFD").replace(/\p{M}+/gu, "").toLocaleLowerCase("en");
  const folding = job((function* () {
    read();
    const titles = [];
    for (const cells of items) {
      titles.push(fold(cells[1].text));
      if (titles.length % 1000 === 0) yield;
    }
    return titles;
  })());
  const folded = () => finish(folding);
  // The titles in order. Comparing folded titles as plain strings (numbers
  // by their length first) puts them almost in the collator's order, quickly;
  // the collator then needs only a pass or two over the runs that gives.
  const titleOrder = job((function* () {
    const plain = folded().map((t) => t.replace(/\d+/g, (n) => String.fromCharCode(48 + n.length) + n));
    yield;
    const order = plain.map((_, i) => i).sort((a, b) => (plain[a] < plain[b] ? -1 : plain[a] > plain[b] ? 1 : a - b));
    yield;
    const key = keyOf(1);
    return order.sort((a, b) => collator.compare(key[a], key[b]) || a - b);
  })());
  if (document.readyState === "complete") later(runQueue);
  else addEventListener("load", () => later(runQueue), { once: true });
  // Each column's tracks in ascending order, and in descending order: the
  // runs of equal keys reversed, each run in its own order, empty cells last.
  const orders = [[], []];
  const orderOf = (column, down) => {
    if (orders[+down][column]) return orders[+down][column];
    const key = keyOf(column);
    const up = (orders[0][column] ||=
      column === 1 ? finish(titleOrder) : key.map((_, i) => i).sort(compareBy(key)));
    if (!down) return up;
    const compare = compareBy(key);
    let known = up.length;
    while (known > 0 && Number.isNaN(key[up[known - 1]])) --known;
    const result = [];
    for (let end = known; end > 0; ) {
      let start = end - 1;
      while (start > 0 && compare(up[start - 1], up[end - 1]) === 0) --start;
      for (let k = start; k < end; ++k) result.push(up[k]);
      end = start;
    }
    for (let k = known; k < up.length; ++k) result.push(up[k]);
    return (orders[1][column] = result);
  };

  // What the rows show: the tracks in the chosen order that the filter keeps.
  // The rows on screen are written at once; the others right after the next
  // paint, a slice at a time, so the page answers a click on any size.
  let sortColumn = 0, sortDown = false, words = [], playing = -1, list = [], rest = [];
  const marks = [], hidden = [];
  const rowOf = (item) => list.indexOf(item);
  const player = document.querySelector(".player");
  const writeRows = (from, to) => {
    for (let r = from; r < to; ++r) if (shown[r] !== list[r]) write(r, list[r]);
  };
  function writeRest() {
    let budget = 5000;
    while (rest.length && budget > 0) {
      const [from, to] = rest[0];
      const end = Math.min(to, from + budget);
      writeRows(from, end);
      budget -= end - from;
      if (end === to) rest.shift();
      else rest[0][0] = end;
    }
    if (rest.length) setTimeout(writeRest, 0);
  }
  // The rows of the table bodies on screen, and one body either side.
  function onScreen(count) {
    let low = 0, high = bodies.length;
    while (high > 0 && starts[high - 1] >= count) --high;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (bodies[middle].getBoundingClientRect().bottom < 0) low = middle + 1;
      else high = middle;
    }
    let last = low;
    while (last + 1 < bodies.length && starts[last + 1] < count &&
      bodies[last + 1].getBoundingClientRect().top < innerHeight) ++last;
    const first = Math.max(0, low - 1);
    last = Math.min(last + 2, bodies.length);
    return [starts[first], Math.min(count, last < bodies.length ? starts[last] : rows.length)];
  }
  function showRows() {
    const order = orderOf(sortColumn, sortDown);
    const titles = words.length ? folded() : null;
    list = titles ? order.filter((i) => words.every((word) => titles[i].includes(word))) : order;
    const r = list.length;
    // The rows left over: those in the table body of the last row shown are
    // hidden one by one, the bodies after it as a whole.
    for (let k = 0; k < r; ++k) if (hidden[k]) rows[k].hidden = hidden[k] = false;
    let b = 0;
    while (b + 1 < bodies.length && starts[b + 1] <= r) ++b;
    const end = b + 1 < bodies.length ? starts[b + 1] : rows.length;
    for (let k = r; k < end; ++k) if (!hidden[k]) rows[k].hidden = hidden[k] = true;
    for (let k = 0; k < bodies.length; ++k) {
      const empty = starts[k] >= r;
      if (bodies[k].hidden !== empty) bodies[k].hidden = empty;
    }
    // A hidden row's rich cells may lend their nodes to a row shown.
    if (rich) shown.fill(-1, r);
    kept = r;
    const [from, to] = onScreen(r);
    writeRows(from, to);
    const wasWriting = rest.length !== 0;
    rest = [[0, from], [to, r]].filter(([a, z]) => a < z);
    if (rest.length && !wasWriting) requestAnimationFrame(() => setTimeout(writeRest, 0));
    if (player) markPlaying(false);
    return r;
  }

  for (const head of heads) {
    const button = document.createElement("button");
    button.type = "button";
    button.append(...head.childNodes);
    const name = head.getAttribute("aria-label");
    if (name) button.setAttribute("aria-label", name);
    head.append(button);
    // The whole head answers, its arrow too; a key on the button clicks it.
    head.addEventListener("click", () => {
      const column = heads.indexOf(head);
      sortDown = column === sortColumn && head.getAttribute("aria-sort") === "ascending";
      sortColumn = column;
      for (const other of heads) other.removeAttribute("aria-sort");
      head.setAttribute("aria-sort", sortDown ? "descending" : "ascending");
      showRows();
    });
  }

  const input = document.querySelector(".filter input");
  const status = document.querySelector(".filter [role=status]");
  if (input && status) {
    input.addEventListener("input", () => {
      words = fold(input.value).split(/\s+/).filter(Boolean);
      const shownRows = showRows();
      status.textContent = words.length ? `${count.format(shownRows)} of ${count.format(rows.length)} shown` : "";
    });
  }

  // The player: the linked tracks in the order shown, one at a time, from
  // the browser's own <audio>; nothing loads before the first press of play.
  const audio = player && player.querySelector("audio");
  if (!audio) return;
  const [previous, play, next] = player.querySelectorAll("button");
  const now = player.querySelector("[role=status]");
  // The row of the track playing is marked, and scrolled into view when asked.
  function markPlaying(scroll) {
    for (const row of marks.splice(0)) row.removeAttribute("aria-current");
    const r = playing < 0 ? -1 : rowOf(playing);
    if (r < 0 || r >= kept) return;
    if (shown[r] !== list[r]) write(r, list[r]);
    rows[r].setAttribute("aria-current", "true");
    marks.push(rows[r]);
    if (scroll) rows[r].scrollIntoView({ block: "nearest" });
  }
  // The next (or previous) linked track shown after (before) the one playing.
  const following = (forward) => {
    read();
    let r = playing < 0 ? -1 : rowOf(playing);
    if (r < 0 && !forward) r = kept;
    for (r += forward ? 1 : -1; r >= 0 && r < kept; r += forward ? 1 : -1) {
      if (items[list[r]][1].href !== undefined) return list[r];
    }
    return -1;
  };
  function start(item) {
    if (item < 0) return;
    playing = item;
    markPlaying(true);
    const title = items[item][1];
    audio.src = new URL(title.href, document.baseURI).href;
    now.textContent = `Playing ${items[item][0].text}: ${title.text}`;
    audio.play().catch(() => {});
  }
  play.addEventListener("click", () => {
    if (playing < 0) start(following(true));
    else if (audio.paused) audio.play().catch(() => {});
    else audio.pause();
  });
  next.addEventListener("click", () => start(following(true)));
  previous.addEventListener("click", () => start(following(false)));
  audio.addEventListener("play", () => (play.textContent = "Pause"));
  audio.addEventListener("pause", () => (play.textContent = "Play"));
  audio.addEventListener("ended", () => {
    const item = following(true);
    if (item >= 0) start(item);
    else now.textContent = "The end of the playlist";
  });
  audio.addEventListener("error", () => {
    if (playing >= 0) now.textContent = `Track ${items[playing][0].text} cannot be played`;
  });
})();
