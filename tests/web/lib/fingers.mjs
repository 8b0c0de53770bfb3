// A phone's screen and its fingers, as Chromium's DevTools protocol emulates them: touches at the
// middle of the page's buttons, named as a player reads them, through the browser's own touch
// input, one finger or two.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';

// A tap is quicker than the hold after which a button repeats.
export const TAP_MS = 60;

export const phone = (width, height, deviceScaleFactor) =>
    ({ viewport: { width, height }, deviceScaleFactor, tab: { contextOptions: { hasTouch: true, isMobile: true } } });

// The phone's fingers: touches at the middle of the named buttons, through the browser's own
// touch input, each finger a number that each event names.
export class Fingers {
    static async on(game) {
        const fingers = new Fingers(game, await game.tab.context.newCDPSession(game.tab.page));
        // When each touch on a button began and ended, by the page's clock, to tell a tap from a hold.
        await game.evaluate(() => {
            window.touchTimes = [];
            for (const type of ['pointerdown', 'pointerup']) {
                document.addEventListener(type, (event) => window.touchTimes.push([type, event.timeStamp]), true);
            }
        });
        return fingers;
    }

    constructor(game, session) {
        this.game = game;
        this.session = session;
        this.at = new Map();  // finger -> { x, y }
    }

    async centre(name) {
        const box = await this.game.tab.page.getByRole('button', { name, exact: true }).boundingBox();
        assert.ok(box, `no "${name}" button in view`);
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }

    async touch(type, finger, point) {
        this.at.set(finger, point);
        await this.session.send('Input.dispatchTouchEvent', { type, touchPoints: [{ ...point, id: finger }] });
    }

    async put(finger, name) {
        await this.touch('touchStart', finger, await this.centre(name));
    }

    async slide(finger, to) {
        await this.touch('touchMove', finger, to);
    }

    async lift(finger) {
        await this.touch('touchEnd', finger, this.at.get(finger));
        this.at.delete(finger);
    }

    // Every touch ended by the browser, as when it takes them for a gesture of its own.
    async cancelAll() {
        await this.session.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
        this.at.clear();
    }

    // A tap on the button; how long it lasted as the page saw it.
    async tap(name) {
        await this.game.evaluate(() => { window.touchTimes = []; });
        await this.put(9, name);
        await sleep(TAP_MS);
        await this.lift(9);
        const times = await this.game.tab.page.waitForFunction(() => window.touchTimes.length >= 2 && window.touchTimes);
        const [[, began], [, ended]] = await times.jsonValue();
        return ended - began;
    }

    async hold(finger, name, milliseconds) {
        await this.put(finger, name);
        await sleep(milliseconds);
        await this.lift(finger);
    }
}

