// The 3D view of model space: faces lit, balance regions and hatches in their exact colours,
// lines; orbit, pan and zoom with the mouse, the standard views, hovering and picking.
import * as THREE from './lib/three.module.js';
import { OrbitControls } from './lib/OrbitControls.js';

const BALANCE_APP = 'QENT_Heliaris_Sonne_und_Energie';

// Which of several entities under the cursor is meant: balance regions before other regions,
// regions before faces, faces before hatches (a hatch lies on the region it fills).
function pickRank(entity) {
  if (entity.kind === 'region') return entity.values ? 0 : 1;
  if (entity.kind === 'face') return 2;
  if (entity.kind === 'hatch') return 3;
  return 4;
}

// The values of a balance region from its extended data, or null.
function balanceValues(entity) {
  const items = entity.xdata && entity.xdata[BALANCE_APP];
  if (!items) return null;
  const value = (code) => {
    const item = items.find((i) => i[0] === code);
    return item && typeof item[1] === 'number' ? item[1] : null;
  };
  const sun = value(1040);
  const direct = value(1041);
  const diffuse = value(1042);
  if (sun === null || direct === null || diffuse === null) return null;
  return { sun, direct, diffuse };
}

export function hoursText(hours) {
  const h = Math.floor(hours);
  const m = Math.floor((hours - h) * 60);
  return `${h}:${String(m).padStart(2, '0')} h`;
}

// Triangles of a planar polygon with holes (flat x,y,z lists), as flat x,y,z triangle corners.
function triangulate(poly, offset) {
  const outer = toPoints(poly.outer, offset);
  if (outer.length < 3) return [];
  const holes = (poly.holes || []).map((h) => toPoints(h, offset)).filter((h) => h.length >= 3);
  // Newell's normal of the outline, and two axes in its plane.
  const n = new THREE.Vector3();
  for (let i = 0; i < outer.length; i++) {
    const a = outer[i];
    const b = outer[(i + 1) % outer.length];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  if (n.lengthSq() === 0) return [];
  n.normalize();
  const u = Math.abs(n.z) < 0.9 ? new THREE.Vector3(0, 0, 1).cross(n) : new THREE.Vector3(1, 0, 0).cross(n);
  u.normalize();
  const v = new THREE.Vector3().crossVectors(n, u);
  const flat = (p) => new THREE.Vector2(p.dot(u), p.dot(v));
  const contour = outer.map(flat);
  const holes2 = holes.map((h) => h.map(flat));
  const faces = THREE.ShapeUtils.triangulateShape(contour, holes2);
  const all = outer.concat(...holes);
  const out = [];
  for (const f of faces) for (const i of f) out.push(all[i].x, all[i].y, all[i].z);
  return out;
}

function append(target, source) {
  for (let i = 0; i < source.length; i++) target.push(source[i]);
}

function toPoints(flat, offset) {
  const points = [];
  for (let i = 0; i + 2 < flat.length; i += 3) {
    points.push(new THREE.Vector3(flat[i] - offset.x, flat[i + 1] - offset.y, flat[i + 2] - offset.z));
  }
  return points;
}

export class View {
  constructor(container, hoverBox, legendBox) {
    this.container = container;
    this.hoverBox = hoverBox;
    this.legendBox = legendBox;
    this.entities = [];
    this.byHandle = new Map();
    this.pickable = [];
    this.offset = new THREE.Vector3();
    this.radius = 10;
    this.highlighted = new Set();
    this.onPick = null;
    this.version = 0;

    this.renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(window.devicePixelRatio || 1);
    this.renderer.setClearColor(0x1d232a);
    container.prepend(this.renderer.domElement);

    this.scene = new THREE.Scene();
    this.content = new THREE.Group();
    this.scene.add(this.content);
    this.highlight = new THREE.Group();
    this.scene.add(this.highlight);
    this.scene.add(new THREE.AmbientLight(0xffffff, 1.2));
    const sun = new THREE.DirectionalLight(0xffffff, 1.8);
    sun.position.set(-0.4, -0.7, 1.0);
    this.scene.add(sun);

    this.camera = new THREE.PerspectiveCamera(40, 1, 0.01, 1e6);
    this.camera.up.set(0, 0, 1);
    this.controls = new OrbitControls(this.camera, this.renderer.domElement);
    this.controls.enableDamping = false;
    this.controls.screenSpacePanning = true;
    this.controls.addEventListener('change', () => this.render());

    this.raycaster = new THREE.Raycaster();
    this.pointer = new THREE.Vector2();
    this.hasView = false;

    new ResizeObserver(() => this.resize()).observe(container);
    this.resize();
    this.listen();
  }

  resize() {
    const w = Math.max(1, this.container.clientWidth);
    const h = Math.max(1, this.container.clientHeight);
    this.renderer.setSize(w, h, true);
    this.camera.aspect = w / h;
    this.camera.updateProjectionMatrix();
    this.render();
  }

  render() {
    this.renderer.render(this.scene, this.camera);
  }

  // A new drawing from the host: everything is built anew, the camera stays where it was.
  setEntities(entities) {
    this.entities = entities;
    this.byHandle = new Map();
    for (const e of entities) {
      e.values = balanceValues(e);
      this.byHandle.set(e.h, e);
    }
    this.build();
    if (!this.hasView && entities.length) {
      this.setStandardView('sw');
      this.hasView = true;
    }
    for (const h of [...this.highlighted]) if (!this.byHandle.has(h)) this.highlighted.delete(h);
    this.updateHighlight();
    this.updateLegend();
    this.version += 1;
    this.render();
  }

  build() {
    for (const child of [...this.content.children]) {
      this.content.remove(child);
      child.geometry.dispose();
      child.material.dispose();
    }
    this.pickable = [];
    const box = new THREE.Box3();
    for (const e of this.entities) {
      for (const p of e.polys || []) {
        for (let i = 0; i + 2 < p.outer.length; i += 3) box.expandByPoint(new THREE.Vector3(p.outer[i], p.outer[i + 1], p.outer[i + 2]));
      }
      const l = e.lines || [];
      for (let i = 0; i + 2 < l.length; i += 3) box.expandByPoint(new THREE.Vector3(l[i], l[i + 1], l[i + 2]));
    }
    if (box.isEmpty()) {
      this.offset.set(0, 0, 0);
      this.radius = 10;
      return;
    }
    // Coordinates relative to the middle of the drawing keep their precision on the graphics card.
    box.getCenter(this.offset);
    this.radius = Math.max(box.getSize(new THREE.Vector3()).length() / 2, 1e-3);

    // One mesh per kind and colour; each triangle remembers its entity for picking.
    const groups = new Map();
    const edges = [];
    for (const e of this.entities) {
      const tris = [];
      for (const p of e.polys || []) {
        append(tris, triangulate(p, this.offset));
        if (e.kind === 'face' || e.kind === 'region') {
          for (const ring of [p.outer, ...(p.holes || [])]) {
            const pts = toPoints(ring, this.offset);
            for (let i = 0; i < pts.length; i++) {
              const a = pts[i];
              const b = pts[(i + 1) % pts.length];
              edges.push(a.x, a.y, a.z, b.x, b.y, b.z);
            }
          }
        }
      }
      e.triangles = tris;
      if (tris.length) {
        const key = `${e.kind}|${e.rgb}`;
        if (!groups.has(key)) groups.set(key, { kind: e.kind, rgb: e.rgb, positions: [], owners: [] });
        const g = groups.get(key);
        for (let i = 0; i < tris.length; i += 9) g.owners.push(e);
        append(g.positions, tris);
      }
      if (e.lines && e.lines.length) {
        const pts = toPoints(e.lines, this.offset);
        const flat = [];
        for (const p of pts) flat.push(p.x, p.y, p.z);
        const geometry = new THREE.BufferGeometry();
        geometry.setAttribute('position', new THREE.Float32BufferAttribute(flat, 3));
        this.content.add(new THREE.LineSegments(geometry, new THREE.LineBasicMaterial({ color: e.rgb })));
      }
    }
    for (const g of groups.values()) {
      const geometry = new THREE.BufferGeometry();
      geometry.setAttribute('position', new THREE.Float32BufferAttribute(g.positions, 3));
      geometry.computeVertexNormals();
      let material;
      if (g.kind === 'face') {
        material = new THREE.MeshLambertMaterial({ color: g.rgb, side: THREE.DoubleSide });
      } else {
        // Results show their exact class colours, in front of the face they lie on.
        const lift = g.kind === 'hatch' ? -2 : -1;
        material = new THREE.MeshBasicMaterial({
          color: g.rgb, side: THREE.DoubleSide,
          polygonOffset: true, polygonOffsetFactor: lift, polygonOffsetUnits: lift * 2,
        });
      }
      const mesh = new THREE.Mesh(geometry, material);
      mesh.userData.owners = g.owners;
      this.content.add(mesh);
      this.pickable.push(mesh);
    }
    if (edges.length) {
      const geometry = new THREE.BufferGeometry();
      geometry.setAttribute('position', new THREE.Float32BufferAttribute(edges, 3));
      this.content.add(new THREE.LineSegments(geometry, new THREE.LineBasicMaterial({ color: 0x30363d })));
    }
  }

  setStandardView(name) {
    const directions = {
      top: [0, 0, 1], front: [0, -1, 0], back: [0, 1, 0], left: [-1, 0, 0], right: [1, 0, 0],
      sw: [-1, -1, 1], se: [1, -1, 1], ne: [1, 1, 1], nw: [-1, 1, 1],
    };
    let dir;
    if (name === 'extents') {
      dir = this.camera.position.clone().sub(this.controls.target);
      if (dir.lengthSq() === 0) dir.set(-1, -1, 1);
    } else {
      dir = new THREE.Vector3(...directions[name]);
    }
    dir.normalize();
    const distance = this.radius / Math.sin(THREE.MathUtils.degToRad(this.camera.fov / 2)) * 1.05;
    this.controls.target.set(0, 0, 0);
    // Looking straight down, north is up on the screen.
    this.camera.up.set(0, 0, 1);
    if (name === 'top') this.camera.up.set(0, 1, 0);
    this.camera.position.copy(dir.multiplyScalar(distance));
    this.camera.near = distance / 1000;
    this.camera.far = distance * 100;
    this.camera.updateProjectionMatrix();
    this.camera.lookAt(0, 0, 0);
    this.controls.update();
    if (name === 'top') this.camera.up.set(0, 0, 1);
    this.render();
  }

  // The entity under a point of the canvas (client coordinates), or null.
  entityAt(clientX, clientY) {
    const rect = this.renderer.domElement.getBoundingClientRect();
    this.pointer.x = ((clientX - rect.left) / rect.width) * 2 - 1;
    this.pointer.y = -((clientY - rect.top) / rect.height) * 2 + 1;
    this.raycaster.setFromCamera(this.pointer, this.camera);
    const hits = this.raycaster.intersectObjects(this.pickable, false);
    if (!hits.length) return null;
    const nearest = hits[0].distance;
    const tolerance = this.radius * 1e-4 + 1e-6;
    let best = null;
    for (const hit of hits) {
      if (hit.distance > nearest + tolerance) break;
      const e = hit.object.userData.owners[hit.faceIndex];
      if (!best || pickRank(e) < pickRank(best)) best = e;
    }
    return best;
  }

  describe(e) {
    const kinds = { face: '3D-Fläche', region: 'Region', hatch: 'Schraffur', line: 'Linie' };
    const lines = [`${kinds[e.kind] || e.kind} #${e.h}`, `Layer: ${e.layer}`];
    if (e.values) {
      lines.push(`Sonnenstunden: ${hoursText(e.values.sun)}`);
      lines.push(`Direktstrahlung: ${e.values.direct.toFixed(2)} kWh/m²`);
      lines.push(`Diffusstrahlung: ${e.values.diffuse.toFixed(2)} kWh/m²`);
    }
    return lines.join('\n');
  }

  listen() {
    const canvas = this.renderer.domElement;
    let down = null;
    canvas.addEventListener('pointerdown', (ev) => { down = { x: ev.clientX, y: ev.clientY }; });
    canvas.addEventListener('pointerup', (ev) => {
      if (!down || ev.button !== 0) return;
      const moved = Math.hypot(ev.clientX - down.x, ev.clientY - down.y);
      down = null;
      if (moved > 4 || !this.onPick) return;
      this.onPick(this.entityAt(ev.clientX, ev.clientY), ev.shiftKey);
    });
    let pending = null;
    canvas.addEventListener('pointermove', (ev) => {
      pending = ev;
      requestAnimationFrame(() => {
        if (!pending) return;
        const e = pending;
        pending = null;
        this.hover(e.clientX, e.clientY);
      });
    });
    canvas.addEventListener('pointerleave', () => { this.hoverBox.hidden = true; });
  }

  hover(clientX, clientY) {
    const e = this.entityAt(clientX, clientY);
    if (!e) {
      this.hoverBox.hidden = true;
      return;
    }
    const rect = this.container.getBoundingClientRect();
    this.hoverBox.textContent = this.describe(e);
    this.hoverBox.style.left = `${clientX - rect.left + 14}px`;
    this.hoverBox.style.top = `${clientY - rect.top + 14}px`;
    this.hoverBox.hidden = false;
  }

  setHighlighted(handles) {
    this.highlighted = new Set(handles);
    this.updateHighlight();
    this.render();
  }

  updateHighlight() {
    for (const child of [...this.highlight.children]) {
      this.highlight.remove(child);
      child.geometry.dispose();
      child.material.dispose();
    }
    const positions = [];
    for (const h of this.highlighted) {
      const e = this.byHandle.get(h);
      if (e && e.triangles) append(positions, e.triangles);
    }
    if (!positions.length) return;
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.Float32BufferAttribute(positions, 3));
    const material = new THREE.MeshBasicMaterial({
      color: 0xffd000, transparent: true, opacity: 0.55, side: THREE.DoubleSide, depthTest: false,
    });
    this.highlight.add(new THREE.Mesh(geometry, material));
  }

  // The legend of the shown balance: for each colour of the balance regions, the range of their
  // sunshine hours and of their irradiation.
  updateLegend() {
    const classes = new Map();
    for (const e of this.entities) {
      if (e.kind !== 'region' || !e.values) continue;
      const total = e.values.direct + e.values.diffuse;
      const c = classes.get(e.rgb) || { rgb: e.rgb, sun: [Infinity, -Infinity], energy: [Infinity, -Infinity], count: 0 };
      c.sun = [Math.min(c.sun[0], e.values.sun), Math.max(c.sun[1], e.values.sun)];
      c.energy = [Math.min(c.energy[0], total), Math.max(c.energy[1], total)];
      c.count += 1;
      classes.set(e.rgb, c);
    }
    this.legendBox.replaceChildren();
    if (!classes.size) {
      this.legendBox.hidden = true;
      return;
    }
    const title = document.createElement('h3');
    title.textContent = 'Legende (Bilanzflächen nach Farbe)';
    this.legendBox.append(title);
    const sorted = [...classes.values()].sort((a, b) => b.sun[1] - a.sun[1] || b.energy[1] - a.energy[1]);
    for (const c of sorted) {
      const row = document.createElement('div');
      row.className = 'entry';
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = c.rgb;
      const text = document.createElement('span');
      text.textContent = `${hoursText(c.sun[0])} – ${hoursText(c.sun[1])}, ` +
        `${c.energy[0].toFixed(2)} – ${c.energy[1].toFixed(2)} kWh/m² (${c.count})`;
      row.append(swatch, text);
      this.legendBox.append(row);
    }
    this.legendBox.hidden = false;
  }

  // Where an entity shows on the screen (client coordinates): the middle of its largest
  // triangle, when nothing covers it there; null otherwise.
  screenPoint(handle) {
    const e = this.byHandle.get(handle);
    if (!e || !e.triangles || !e.triangles.length) return null;
    const rect = this.renderer.domElement.getBoundingClientRect();
    const t = e.triangles;
    const order = [];
    for (let i = 0; i < t.length; i += 9) {
      const a = new THREE.Vector3(t[i], t[i + 1], t[i + 2]);
      const b = new THREE.Vector3(t[i + 3], t[i + 4], t[i + 5]);
      const c = new THREE.Vector3(t[i + 6], t[i + 7], t[i + 8]);
      const area = b.clone().sub(a).cross(c.clone().sub(a)).length();
      order.push({ area, centre: a.add(b).add(c).multiplyScalar(1 / 3) });
    }
    order.sort((x, y) => y.area - x.area);
    for (const { centre } of order) {
      const p = centre.project(this.camera);
      if (p.z > 1 || Math.abs(p.x) > 1 || Math.abs(p.y) > 1) continue;
      const x = rect.left + (p.x + 1) / 2 * rect.width;
      const y = rect.top + (1 - p.y) / 2 * rect.height;
      const hit = this.entityAt(x, y);
      if (hit && hit.h === handle) return { x, y };
    }
    return null;
  }
}
