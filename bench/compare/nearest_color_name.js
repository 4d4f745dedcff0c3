// The npm package nearest-color naming colours from standard input, one
// colour text a line, against a table given as a JSON object of name to
// colour text: the input, the name and its colour text, tab-separated.
'use strict';
const fs = require('fs');
const nearestColor = require('nearest-color');

const table = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const nearest = nearestColor.from(table);
const lines = fs.readFileSync(0, 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (line === '') continue;
  const found = nearest(line);
  out.push(line + '\t' + found.name + '\t' + found.value);
}
fs.writeSync(1, out.join('\n') + '\n');
