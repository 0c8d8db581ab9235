// Reads the PNG files Chromium's screenshots are (8 bits a channel, RGB or RGBA, not
// interlaced) into RGBA pixels.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export const PNG = {
  read(buffer) {
    if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let offset = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString('ascii', offset + 4, offset + 8);
      const body = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        const depth = body[8];
        const colour = body[9];
        if (depth !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) {
          throw new Error(`PNG kind not read here (depth ${depth}, colour ${colour})`);
        }
        channels = colour === 6 ? 4 : 3;
      } else if (type === 'IDAT') {
        data.push(body);
      }
      offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let x = 0; x < stride; x++) {
        const left = x >= channels ? rows[y * stride + x - channels] : 0;
        const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
        const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
        const v = line[x];
        const out = [v, v + left, v + up, v + ((left + up) >> 1), v + paeth(left, up, corner)][filter];
        rows[y * stride + x] = out & 0xff;
      }
    }
    const pixels = new Uint8Array(width * height * 4);
    for (let i = 0, j = 0; i < width * height; i++, j += channels) {
      pixels[i * 4] = rows[j];
      pixels[i * 4 + 1] = rows[j + 1];
      pixels[i * 4 + 2] = rows[j + 2];
      pixels[i * 4 + 3] = channels === 4 ? rows[j + 3] : 255;
    }
    return { width, height, pixels };
  },
};
