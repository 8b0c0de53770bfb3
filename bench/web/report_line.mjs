// The report's lines and the figures they show.
//   quantile, median  of a list of numbers
//   fixed             a number with two decimals, or "none"
//   listed            numbers with two decimals, one space apart
//   line              a figure printed in its column, with its unit and its target

const sorted = (values) => [...values].sort((a, b) => a - b);
export const quantile = (values, q) => {
    const order = sorted(values);
    return order[Math.min(order.length - 1, Math.floor(q * order.length))];
};
export const median = (values) => quantile(values, 0.5);

// A figure, its unit and its target; a number is shown with two decimals, a text as it is.
export const fixed = (value) => (Number.isFinite(value) ? value.toFixed(2) : 'none');
export const listed = (values) => values.map((value) => value.toFixed(2)).join(' ');

export function line(name, value, unit, target) {
    const shown = typeof value === 'string' ? value : fixed(value);
    console.log(`${name.padEnd(44)} ${shown.padStart(20)} ${unit.padEnd(3)} ${target}`);
}
