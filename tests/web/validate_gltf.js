// Validates a .glb or .gltf file with the Khronos glTF validator and prints its report's
// summary as one JSON object: the issue counts, the error messages and the asset's info.
// usage: node validate_gltf.js NODE_MODULES FILE
'use strict';

const fs = require('fs');
const path = require('path');

const [modules, file] = process.argv.slice(2);
if (!modules || !file) {
  process.stderr.write('usage: node validate_gltf.js NODE_MODULES FILE\n');
  process.exit(2);
}
const validator = require(path.resolve(modules, 'gltf-validator'));

const readResource = (uri) =>
  fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri))).then((data) => new Uint8Array(data));

validator
  .validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    externalResourceFunction: readResource,
    maxIssues: 0,
  })
  .then((report) => {
    const issues = report.issues;
    process.stdout.write(JSON.stringify({
      numErrors: issues.numErrors,
      numWarnings: issues.numWarnings,
      numInfos: issues.numInfos,
      numHints: issues.numHints,
      errors: issues.messages.filter((message) => message.severity === 0)
        .map((message) => `${message.code} ${message.pointer || ''}: ${message.message}`),
      info: report.info,
    }) + '\n');
  })
  .catch((error) => {
    process.stderr.write(`cannot validate ${file}: ${error}\n`);
    process.exit(1);
  });
