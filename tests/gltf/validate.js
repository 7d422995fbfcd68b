// Checks glTF files with the Khronos validator: exits 1 when any file has an error or a
// warning. Arguments are files and folders (whose .glb and .gltf files are checked).
//   node validate.js FILE_OR_FOLDER...
'use strict';
const fs = require('fs');
const path = require('path');

// The pinned copy that tools/install-deps puts beside the sources, else one on NODE_PATH.
const pinned = path.join(__dirname, '..', '..', 'tools', 'gltf-validator', 'node_modules',
                         'gltf-validator');
let validator;
for (const name of [pinned, 'gltf-validator']) {
  try {
    validator = require(name);
    break;
  } catch (e) {
    // the next place
  }
}
if (!validator) {
  console.error('validate.js: the glTF validator is not installed: run tools/install-deps');
  process.exit(2);
}

const kSeverity = ['error', 'warning', 'info', 'hint'];

function filesOf(argument) {
  if (!fs.statSync(argument).isDirectory()) return [argument];
  return fs.readdirSync(argument)
    .filter((name) => /\.(glb|gltf)$/i.test(name))
    .sort()
    .map((name) => path.join(argument, name));
}

async function check(file) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 100,
  });
  const issues = report.issues;
  for (const message of issues.messages) {
    console.log(`${file}: ${kSeverity[message.severity]} ${message.code}` +
                ` at ${message.pointer || '/'}: ${message.message}`);
  }
  console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
              `${issues.numInfos} infos, ${issues.numHints} hints`);
  return issues.numErrors === 0 && issues.numWarnings === 0;
}

async function main(argumentList) {
  const files = argumentList.flatMap(filesOf);
  if (files.length === 0) {
    console.error('validate.js: no glTF files given');
    return 2;
  }
  let clean = true;
  for (const file of files) clean = (await check(file)) && clean;
  return clean ? 0 : 1;
}

main(process.argv.slice(2)).then((status) => process.exit(status), (error) => {
  console.error(`validate.js: ${error}`);
  process.exit(2);
});
