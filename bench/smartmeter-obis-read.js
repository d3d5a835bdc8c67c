// Reads an SML capture with the npm package smartmeter-obis as its serial transport does: the
// bytes arrive in pieces of 1 KiB, each appended to a buffer in which the SML protocol looks for
// whole files, hands each file's values to a callback and keeps the rest. With "whole", the
// capture is one piece, as a file or a paste hands it over. Prints the number of files and
// values read, so that a run that read nothing is seen.
//   node smartmeter-obis-read.js CAPTURE [whole]
'use strict';
const fs = require('fs');
const SmlProtocol = require('smartmeter-obis/lib/protocols/SmlProtocol.js');

const capture = fs.readFileSync(process.argv[2]);
const Piece = process.argv[3] === 'whole' ? capture.length : 1024;
let files = 0;
let values = 0;
let errors = 0;
const protocol = new SmlProtocol({debug: 0, logger: () => {}}, (error, result) => {
    if (error) {
        ++errors;
        return;
    }
    ++files;
    values += Object.keys(result).length;
});

let buffer = Buffer.alloc(0);
for (let at = 0; at < capture.length; at += Piece) {
    buffer = Buffer.concat([buffer, capture.subarray(at, at + Piece)]);
    while (buffer.length > 0 && protocol.checkMessage(buffer))
        buffer = protocol.handleMessage(buffer) || Buffer.alloc(0);
}
console.log(`${files} files, ${values} values, ${errors} errors`);
