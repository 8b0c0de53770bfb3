// A tab of the engine contract over a page of playwright-core (Chromium's adapter) or of
// puppeteer-core (Firefox's): the two drivers' pages take the same calls for loading, running a
// function, the keys, a click, the title, the front and the end, so one tab serves both. Besides:
// `page` and `context`, the driver's own, for an engine's own tests; newWindowBeside,
// bringToFront and closeAsking, for the browser's focus and its leave-page question.
//
// What differs between the drivers, `ways`:
//   loadLimitMs             the bound of a page's load
//   keyOf(code)             the driver's name of a key given by its KeyboardEvent.code
//   screenshot(page)        the page as the screen shows it, in device pixels: PNG bytes
//   newPageBeside(context)  another page of the context, in front of this one, which stays shown
//   takeFocus(tab)          what must come before the page's bringToFront for the browser's
//                           focus to follow it (nothing, where it follows by itself)
//   closeAsking(page, ms)   the page closed with its leave-page question let through: 'closed',
//                           the dialog of the question, or null if neither came within the bound
export class DriverTab {
    constructor(context, page, ways, { ownsContext = true } = {}) {
        this.context = context;
        this.page = page;
        this.ways = ways;
        this.ownsContext = ownsContext;
    }

    async goto(url) {
        await this.page.goto(url, { waitUntil: 'load', timeout: this.ways.loadLimitMs });
    }

    async evaluate(fn, arg) {
        return this.page.evaluate(fn, arg);
    }

    async keyDown(code) {
        await this.page.keyboard.down(this.ways.keyOf(code));
    }

    async keyUp(code) {
        await this.page.keyboard.up(this.ways.keyOf(code));
    }

    async click(selector) {
        await this.page.click(selector);
    }

    async screenshot() {
        return this.ways.screenshot(this.page);
    }

    async title() {
        return this.page.title();
    }

    async newWindowBeside() {
        return new DriverTab(this.context, await this.ways.newPageBeside(this.context), this.ways, { ownsContext: false });
    }

    // The tab in front, the browser's focus with it.
    async bringToFront() {
        await this.ways.takeFocus(this);
        await this.page.bringToFront();
    }

    // Closes the tab as a player does: 'closed' once it has gone without a question, or the
    // question { type, stay() }, where stay() answers that the player stays; null if neither
    // came within the bound.
    async closeAsking(limitMs) {
        const first = await this.ways.closeAsking(this.page, limitMs);
        if (first === 'closed') {
            if (this.ownsContext) await this.context.close();
            return 'closed';
        }
        return first && { type: first.type(), stay: () => first.dismiss() };
    }

    async close() {
        if (this.ownsContext) await this.context.close();
        else await this.page.close();
    }
}
