-- transev: the band's seniority-bonus percentage is read by its own name, procvech, by the bands
-- form, the seniority recalculation and the month opening.
alter table :schema.transev rename column procent to procvech;
