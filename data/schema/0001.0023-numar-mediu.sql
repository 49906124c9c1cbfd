-- The month's average number of employees is computed to three decimals, as the quota of disabled
-- employees compares it with 50 (49.995 must not be kept as 50.00).
alter table :schema.parametri alter column nr_mediu type numeric(12,3);
