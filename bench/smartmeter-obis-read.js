// Reads an SML capture with the npm package smartmeter-obis, as its users read a file: through
// its LocalFileTransport and SmlProtocol, every file's values handed to a callback. Prints the
// number of files read and of values in them, so that a run that read nothing is seen.
//   node smartmeter-obis-read.js CAPTURE
'use strict';
const SmartmeterObis = require('smartmeter-obis');

let files = 0;
let values = 0;
let errors = 0;
const transport = SmartmeterObis.init({
    protocol: 'SmlProtocol',
    transport: 'LocalFileTransport',
    transportLocalFilePath: process.argv[2],
    requestInterval: -1,
    debug: 0,
}, (error, result) => {
    if (error) {
        ++errors;
        return;
    }
    ++files;
    values += Object.keys(result).length;
});
transport.process();
process.on('exit', () => console.log(`${files} files, ${values} values, ${errors} errors`));
